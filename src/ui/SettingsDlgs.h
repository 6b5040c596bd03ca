#pragma once
// "Реквизиты фирмы", "Параметры" and "О программе": Qt dialogs that only show their models
// (app/SettingsDialogs). Each opens with the focus in its first field, walks its fields in
// reading order with Tab, and has OK as its default button.

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ftf {
class FirmInfoModel;
class OptionsModel;
}  // namespace ftf

namespace ftf::ui {

class TFirmInfoDlg final : public QDialog {
    Q_OBJECT
public:
    /// `model` is not owned. The edits are filled once, here: activating the dialog again (after
    /// the logo's file dialog) never overwrites what was typed.
    explicit TFirmInfoDlg(FirmInfoModel& model, QWidget* parent = nullptr);
    QLineEdit* Edit(std::size_t field) const { return edits_.at(field); }
    QLabel* Preview() const { return preview_; }
    QPushButton* LogoButton() const { return logoButton_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void ShowPreview();

    FirmInfoModel& model_;
    std::vector<QLineEdit*> edits_;
    QLabel* preview_ = nullptr;
    QPushButton* logoButton_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class TOptionsDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsDlg(OptionsModel& model, QWidget* parent = nullptr);
    QCheckBox* Check(std::size_t field) const { return checks_.at(field); }
    QPushButton* OkButton() const { return ok_; }

private:
    std::vector<QCheckBox*> checks_;
    QPushButton* ok_ = nullptr;
};

class TAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget* parent = nullptr);
    QPushButton* OkButton() const { return ok_; }

private:
    QPushButton* ok_ = nullptr;
};

/// The three menu commands: modal over `parent`; the first two true on OK (the settings are
/// written then). Nothing happens without a settings object.
bool RunFirmInfoDialog(QWidget* parent);
bool RunOptionsDialog(QWidget* parent);
void RunAboutDialog(QWidget* parent);

}  // namespace ftf::ui
