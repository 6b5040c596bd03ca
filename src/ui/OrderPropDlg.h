#pragma once
// "Заказ": the order properties dialog over OrderPropModel. Four pages ("Реквизиты", "Тех.
// данные", "Валюта", "Примечания"); the number field has the focus when it opens and OK is the
// default button. Enter in the rate list opens the rate's editor and Enter in the editor ends
// the edit; Escape there closes only the editor; Enter in the notes starts a new line.

#include <QDialog>
#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace ftf {
class OrderPropModel;
enum class OrderLookup;
enum class OrderText;
}  // namespace ftf

namespace ftf::ui {

class TOrderPropDlg final : public QDialog {
    Q_OBJECT
public:
    /// `model` is not owned and must outlive the dialog.
    TOrderPropDlg(OrderPropModel& model, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return pages_; }
    QPushButton* OkButton() const { return ok_; }
    QLineEdit* TextEdit(OrderText field) const;
    QComboBox* LookupCombo(OrderLookup lookup) const;
    QTableWidget* RateList() const { return rates_; }
    QComboBox* CurrencyCombo() const { return currency_; }
    QLineEdit* NDSTaxEdit() const { return nds_; }
    QPlainTextEdit* Memo() const { return memo_; }

    /// OK: the model's check; the dialog stays open when it refuses.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildRequisites();
    QWidget* BuildTechnical();
    QWidget* BuildCurrency();
    QWidget* BuildNotes();
    void FillLookup(OrderLookup lookup);
    void FillRates();
    void RateEdited(int row, int column);

    OrderPropModel& model_;
    QTabWidget* pages_ = nullptr;
    std::map<OrderText, QLineEdit*> texts_;
    std::map<OrderLookup, QComboBox*> lookups_;
    QCheckBox* dateSet_ = nullptr;
    QDateEdit* date_ = nullptr;
    QComboBox* currency_ = nullptr;
    QTableWidget* rates_ = nullptr;
    QLineEdit* nds_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool filling_ = false;
};

}  // namespace ftf::ui
