#pragma once
// "Выборка": the selection's requisites dialog over SelectionPropModel. Two pages ("Реквизиты",
// "Примечания"); the number field has the focus when it opens and OK is the default button.
// Enter in the rate list opens the rate's editor and Enter there ends the edit; Escape in the
// editor closes only the editor.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace ftf {
class SelectionPropModel;
}

namespace ftf::ui {

inline constexpr const char* kSelectionNDSTaxRefused =
    "Ставка НДС: не более 5 цифр до запятой и 2 после, без знака!";

class TSelectionPropDlg final : public QDialog {
    Q_OBJECT
public:
    /// `model` is not owned and must outlive the dialog.
    explicit TSelectionPropDlg(SelectionPropModel& model, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return pages_; }
    QPushButton* OkButton() const { return ok_; }
    QLineEdit* NumberEdit() const { return number_; }
    QLineEdit* NameEdit() const { return name_; }
    QDateEdit* DateEdit() const { return date_; }
    QLineEdit* NDSTaxEdit() const { return nds_; }
    QComboBox* CurrencyCombo() const { return currency_; }
    QComboBox* RoundModeCombo() const { return round_; }
    QTableWidget* RateList() const { return rates_; }
    QPlainTextEdit* Memo() const { return memo_; }

    /// OK: the model's check; the dialog stays open when it refuses.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildRequisites();
    QWidget* BuildNotes();
    void FillRates();
    void RateEdited(int row, int column);
    bool TakeNDSTax();

    SelectionPropModel& model_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* number_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* nds_ = nullptr;
    QComboBox* priceGroup_ = nullptr;
    QComboBox* round_ = nullptr;
    QComboBox* currency_ = nullptr;
    QTableWidget* rates_ = nullptr;
    QPushButton* currentRates_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool filling_ = false;
};

}  // namespace ftf::ui
