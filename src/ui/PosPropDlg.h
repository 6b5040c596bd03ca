#pragma once
// "Новая позиция": the position properties dialog over PositionPropModel. The number field has
// the focus when it opens, OK is the default button; every size typed redraws the sizes coupled
// to it, and the picture shows the chosen figure.

#include <QDialog>
#include <map>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace ftf {
class PositionPropModel;
class TftfConstruction;
enum class PositionSize;
}  // namespace ftf

namespace ftf::ui {

class TSketchView;

class TSimplePosPropDlg final : public QDialog {
    Q_OBJECT
public:
    /// `model` is not owned and must outlive the dialog.
    TSimplePosPropDlg(PositionPropModel& model, QWidget* parent = nullptr);
    ~TSimplePosPropDlg() override;

    QLineEdit* PosNoEdit() const { return posNo_; }
    QLineEdit* NumEdit() const { return quantity_; }
    QLineEdit* NameEdit() const { return name_; }
    QComboBox* ObjTypeCombo() const { return type_; }
    QScrollBar* FigScroll() const { return figure_; }
    QLineEdit* SizeEdit(PositionSize field) const { return sizes_.at(field); }
    QPushButton* OkButton() const { return ok_; }

    /// OK: the model's checks; the dialog stays open when they refuse.
    void accept() override;

private:
    void ShowSizes(const QLineEdit* typed);
    void ShowFigure();

    PositionPropModel& model_;
    QLineEdit* posNo_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* type_ = nullptr;
    QScrollBar* figure_ = nullptr;
    TSketchView* picture_ = nullptr;
    std::unique_ptr<TftfConstruction> sample_;
    std::map<PositionSize, QLineEdit*> sizes_;
    QPushButton* ok_ = nullptr;
};

}  // namespace ftf::ui
