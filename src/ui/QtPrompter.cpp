/*
 * Implements the prompter's message boxes, questions, line input, file dialogs, chooser and busy
 * cursor on Qt widgets. Every box opens modally over the currently active window. While it is
 * open, NormalCursor shows the arrow cursor by pushing onto and popping from the same application
 * override-cursor stack that BeginBusy and EndBusy use, so a busy cursor comes back once the box
 * closes. Texts cross between std::string and QString as UTF-8 through Q and S. File dialogs
 * translate the pipe-separated filter through QtFilter and use Qt's own dialog instead of the
 * native one.
 */
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QPushButton>

#include "ui/ChooserDlg.h"

namespace ftf::ui {

namespace {

// Passing the size keeps the whole string, embedded zero bytes included, instead of stopping at
// the first one.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Boxes show the text with the line breaks the system writes as CR LF.
QString BoxText(const std::string& s) { return Q(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// May be null when no window of the application is active; the box then opens with no parent.
QWidget* Parent() { return QApplication::activeWindow(); }

// While a box is open the normal cursor shows, whatever the caller's busy state.
class NormalCursor {
public:
    // Pushes onto the override stack, so the destructor's restore brings back whatever cursor was
    // set before, such as BeginBusy's.
    NormalCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalCursor() { QApplication::restoreOverrideCursor(); }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;
};

// Only buttons the box actually has are relabelled; box.button returns null for the others, and
// the loop skips them.
void SetButtonTexts(QMessageBox& box) {
    struct { QMessageBox::StandardButton button; const char* text; } texts[] = {
        {QMessageBox::Ok, "OK"},         {QMessageBox::Cancel, "Отмена"}, {QMessageBox::Abort, "Прервать"},
        {QMessageBox::Yes, "Да"},        {QMessageBox::No, "Нет"},
    };
    for (const auto& t : texts)
        if (QAbstractButton* b = box.button(t.button)) b->setText(QString::fromUtf8(t.text));
}

// Shared body of the standard boxes. def is the button Enter presses, and the result is the
// standard button exec reports, for example QMessageBox::Cancel when Cancel is clicked.
QMessageBox::StandardButton RunBox(QMessageBox::Icon icon, const char* title, const std::string& text,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def,
                                   bool beep) {
    NormalCursor cursor;
    if (beep) QApplication::beep();
    QMessageBox box(icon, QString::fromUtf8(title), BoxText(text), buttons, Parent());
    box.setDefaultButton(def);
    SetButtonTexts(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

// Turns "name|patterns|name|patterns" pairs into Qt's "name (p1 p2);;..." list, and an empty
// filter gives an empty list. Example: "Orders (*.ffo)|*.ffo;*.txt" becomes "Orders (*.ffo *.ffo?*
// *.txt *.txt?*)". The name's own parenthesised part is cut at its last '(' so the patterns are
// not listed twice.
std::string QtPrompter::QtFilter(const std::string& filter) {
    // The old platform matched a three-letter extension pattern against longer extensions too
    // ("*.ffo" lists "a.ffo370"); the patterns Qt reads from the entry's parentheses say so.
    static const QRegularExpression threeLetters(QStringLiteral("^\\*\\.[^.*?]{3}$"));
    QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList entries;
    // i + 1 < size walks complete pairs only; an odd last element has no pattern part and is
    // skipped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << p;
            // Only patterns of exactly "*." plus three characters, none of them a dot or wildcard,
            // get the extra "?*" pattern; "*.*" and "*.jpeg" stay as given.
            if (threeLetters.match(p).hasMatch()) patterns << p + QStringLiteral("?*");
        }
        const int open = name.lastIndexOf(QLatin1Char('('));
        if (open >= 0) name.truncate(open);
        entries << name.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return S(entries.join(QStringLiteral(";;")));
}

void QtPrompter::ShowError(const std::string& text) {
    RunBox(QMessageBox::Critical, "Ошибка", text, QMessageBox::Ok, QMessageBox::Ok, true);
}

void QtPrompter::ShowWarning(const std::string& text) {
    RunBox(QMessageBox::Warning, "Предупреждение", text, QMessageBox::Ok, QMessageBox::Ok, true);
}

void QtPrompter::ShowInfo(const std::string& text) {
    RunBox(QMessageBox::Information, "Информация", text, QMessageBox::Ok, QMessageBox::Ok, false);
}

void QtPrompter::ShowPlain(const std::string& text) {
    RunBox(QMessageBox::NoIcon, "Fentorn ФУРНИТУРА", text, QMessageBox::Ok, QMessageBox::Ok, false);
}

// The question kind is ignored; every confirmation uses the same box, with OK as the default.
bool QtPrompter::AskOkCancel(const std::string& text, QuestionKind) {
    return RunBox(QMessageBox::Question, "Подтверждение", text, QMessageBox::Ok | QMessageBox::Cancel,
                  QMessageBox::Ok, false) == QMessageBox::Ok;
}

// Unlike AskOkCancel, this one beeps.
bool QtPrompter::AskOkAbort(const std::string& text, QuestionKind) {
    return RunBox(QMessageBox::Question, "Подтверждение", text, QMessageBox::Ok | QMessageBox::Abort,
                  QMessageBox::Ok, true) == QMessageBox::Ok;
}

// Returns 1 for the first caption, 2 for the second, and 0 when the box closes with neither of
// them as the clicked button.
int QtPrompter::AskTwoButtons(const std::string& text, const std::string& caption1, const std::string& caption2,
                              const std::string& title, QuestionKind) {
    NormalCursor cursor;
    QApplication::beep();
    QMessageBox box(QMessageBox::Question, Q(title), BoxText(text), QMessageBox::NoButton, Parent());
    QPushButton* first = box.addButton(Q(caption1), QMessageBox::AcceptRole);
    QPushButton* second = box.addButton(Q(caption2), QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    box.exec();
    if (box.clickedButton() == first) return 1;
    if (box.clickedButton() == second) return 2;
    return 0;
}

// Any result other than Yes or No, closing the box included, maps to Cancel.
YesNoCancel QtPrompter::AskYesNoCancel(const std::string& text, QuestionKind) {
    switch (RunBox(QMessageBox::Question, "Подтверждение", text,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, false)) {
        case QMessageBox::Yes: return YesNoCancel::Yes;
        case QMessageBox::No: return YesNoCancel::No;
        default: return YesNoCancel::Cancel;
    }
}

// Cancel gives nullopt, while an accepted empty field gives an empty string.
std::optional<std::string> QtPrompter::InputLine(const std::string& caption, const std::string& prompt,
                                                 const std::string& initial) {
    NormalCursor cursor;
    QInputDialog dialog(Parent());
    dialog.setWindowTitle(Q(caption));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(initial));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return S(dialog.textValue());
}

// Returns no files when cancelled. A leading dot of defaultExt is removed (".pdf" becomes "pdf")
// because Qt's default suffix is given without it. filterIndex is zero-based into the built
// entries; 0 is already Qt's initial selection, and an index out of range is ignored.
std::vector<std::string> QtPrompter::OpenFiles(const FileDialogRequest& request) {
    NormalCursor cursor;
    QFileDialog dialog(Parent(), Q(request.title), Q(request.initialDir), Q(QtFilter(request.filter)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Q(request.defaultExt).remove(0, request.defaultExt[0] == '.' ? 1 : 0));
    const QStringList entries = dialog.nameFilters();
    if (request.filterIndex > 0 && request.filterIndex < entries.size()) dialog.selectNameFilter(entries[request.filterIndex]);
    if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
    std::vector<std::string> files;
    if (dialog.exec() == QDialog::Accepted)
        for (const QString& f : dialog.selectedFiles()) files.push_back(S(f));
    // Written even after Cancel; a selected filter that is not found among the entries falls back
    // to the requested index.
    if (request.chosenFilter) {
        const qsizetype chosen = entries.indexOf(dialog.selectedNameFilter());
        *request.chosenFilter = chosen >= 0 ? static_cast<int>(chosen) : request.filterIndex;
    }
    return files;
}

std::optional<std::string> QtPrompter::SaveFile(const FileDialogRequest& request) {
    NormalCursor cursor;
    QFileDialog dialog(Parent(), Q(request.title), Q(request.initialDir), Q(QtFilter(request.filter)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Q(request.defaultExt).remove(0, request.defaultExt[0] == '.' ? 1 : 0));
    if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
    // Cancel or no selected file gives nullopt; only the first selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return S(dialog.selectedFiles().first());
}

int QtPrompter::Choose(const ChoiceRequest& request) {
    // An empty list returns -1 without opening the chooser.
    if (request.rows.empty()) return -1;
    NormalCursor cursor;
    TChooserDlg dialog(request, Parent());
    dialog.exec();
    // The row the cursor rests on counts, however the chooser was closed.
    return dialog.Row();
}

// Each call pushes one override cursor and must be paired with EndBusy; the busy cursor stands for
// a database wait, the wait cursor for anything else.
void QtPrompter::BeginBusy(bool databaseWait) {
    QApplication::setOverrideCursor(databaseWait ? Qt::BusyCursor : Qt::WaitCursor);
}

void QtPrompter::EndBusy() { QApplication::restoreOverrideCursor(); }

}  // namespace ftf::ui
