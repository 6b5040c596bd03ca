/*
 * Implements the test prompter. Each Show call only appends a PromptCall. Each question or dialog
 * first records its call, then takes the front of the answer queue, which must be of the matching
 * sort or the call throws UnexpectedPrompt. Because recording comes before taking, a question that
 * fails still appears in Calls(), and its description is also kept in Unexpected(). Answers are
 * used strictly in queue order, so a test must queue them in the order the code under test asks.
 * The busy calls only adjust counters, and every recorded call copies the busy depth in force when
 * it came.
 */
#include "common/ScriptedPrompter.h"

#include <utility>

namespace ftf {
namespace {

// Gives the Prompter method name for a recorded kind, used only in the description of an
// unexpected question. The final return covers a value outside the listed enumerators.
const char* KindName(PromptCall::Kind kind) {
    switch (kind) {
        case PromptCall::Kind::Error: return "ShowError";
        case PromptCall::Kind::Warning: return "ShowWarning";
        case PromptCall::Kind::Info: return "ShowInfo";
        case PromptCall::Kind::Plain: return "ShowPlain";
        case PromptCall::Kind::OkCancel: return "AskOkCancel";
        case PromptCall::Kind::OkAbort: return "AskOkAbort";
        case PromptCall::Kind::TwoButtons: return "AskTwoButtons";
        case PromptCall::Kind::YesNoCancel: return "AskYesNoCancel";
        case PromptCall::Kind::InputLine: return "InputLine";
        case PromptCall::Kind::OpenFiles: return "OpenFiles";
        case PromptCall::Kind::SaveFile: return "SaveFile";
        case PromptCall::Kind::Choose: return "Choose";
    }
    return "?";
}

}  // namespace

// Each Answer method appends one entry tagged with the sort of question it may satisfy. Take
// matches on that tag, not on the held value's type, so an AnswerButton entry cannot answer
// AskOkCancel and an AnswerChoice entry cannot answer AskTwoButtons, although both hold an int.
void ScriptedPrompter::AnswerOk(bool ok) { answers_.push_back({AnswerSort::Ok, ok}); }
void ScriptedPrompter::AnswerButton(int button) { answers_.push_back({AnswerSort::Button, button}); }
void ScriptedPrompter::AnswerYesNoCancel(YesNoCancel answer) {
    answers_.push_back({AnswerSort::YesNoCancel, answer});
}
void ScriptedPrompter::AnswerInput(std::optional<std::string> text) {
    answers_.push_back({AnswerSort::Input, std::move(text)});
}
// The filter entry travels in the same queue entry as the file list; OpenFiles reads it before
// Take moves the entry out.
void ScriptedPrompter::AnswerOpenFiles(std::vector<std::string> files, int entry) {
    answers_.push_back({AnswerSort::OpenFiles, std::move(files), entry});
}
void ScriptedPrompter::AnswerSaveFile(std::optional<std::string> file) {
    answers_.push_back({AnswerSort::SaveFile, std::move(file)});
}
void ScriptedPrompter::AnswerChoice(int row) { answers_.push_back({AnswerSort::Choice, row}); }

// Calls are kept in arrival order and include questions whose Take failed, since Record always
// runs first.
std::vector<std::string> ScriptedPrompter::Texts(PromptCall::Kind kind) const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.kind == kind) out.push_back(c.text);
    return out;
}

// The answer queue is untouched, so answers scripted for a later phase stay in line after the
// record is cleared.
void ScriptedPrompter::ClearCalls() {
    calls_.clear();
    unexpected_.clear();
}

// Returns a reference into calls_ so callers can add details after recording. It stays valid
// through Take, which never touches calls_, but not past the next Record.
PromptCall& ScriptedPrompter::Record(PromptCall::Kind kind, const std::string& text,
                                     QuestionKind questionKind) {
    PromptCall call;
    call.kind = kind;
    call.text = text;
    call.questionKind = questionKind;
    call.busyDepth = busyDepth_;
    calls_.push_back(std::move(call));
    return calls_.back();
}

// Only the front of the queue is examined. On a mismatch the answer stays queued, so it blocks
// every later question until one of its sort comes. For example, with a queue holding [Ok,
// Button], calling AskTwoButtons first throws "...another kind of question" and leaves both
// entries queued.
ScriptedPrompter::Value ScriptedPrompter::Take(AnswerSort sort, const PromptCall& call) {
    std::string problem;
    if (answers_.empty())
        problem = "no scripted answer";
    else if (answers_.front().sort != sort)
        problem = "the next scripted answer is for another kind of question";
    if (!problem.empty()) {
        std::string what = std::string(KindName(call.kind)) + " \"" + call.text + "\": " + problem;
        unexpected_.push_back(what);
        throw UnexpectedPrompt("Unexpected question " + what);
    }
    Value v = std::move(answers_.front().value);
    answers_.pop_front();
    return v;
}

void ScriptedPrompter::ShowError(const std::string& text) { Record(PromptCall::Kind::Error, text); }
void ScriptedPrompter::ShowWarning(const std::string& text) { Record(PromptCall::Kind::Warning, text); }
void ScriptedPrompter::ShowInfo(const std::string& text) { Record(PromptCall::Kind::Info, text); }
void ScriptedPrompter::ShowPlain(const std::string& text) { Record(PromptCall::Kind::Plain, text); }

// AskOkCancel and AskOkAbort share the Ok sort, so one AnswerOk serves either; an Ok entry always
// holds a bool, so std::get matches.
bool ScriptedPrompter::AskOkCancel(const std::string& text, QuestionKind kind) {
    const auto& call = Record(PromptCall::Kind::OkCancel, text, kind);
    return std::get<bool>(Take(AnswerSort::Ok, call));
}

bool ScriptedPrompter::AskOkAbort(const std::string& text, QuestionKind kind) {
    const auto& call = Record(PromptCall::Kind::OkAbort, text, kind);
    return std::get<bool>(Take(AnswerSort::Ok, call));
}

// The details are set before Take, so they are recorded even when the question turns out to be
// unscripted.
int ScriptedPrompter::AskTwoButtons(const std::string& text, const std::string& caption1,
                                    const std::string& caption2, const std::string& title,
                                    QuestionKind kind) {
    auto& call = Record(PromptCall::Kind::TwoButtons, text, kind);
    call.details = {caption1, caption2, title};
    return std::get<int>(Take(AnswerSort::Button, call));
}

YesNoCancel ScriptedPrompter::AskYesNoCancel(const std::string& text, QuestionKind kind) {
    const auto& call = Record(PromptCall::Kind::YesNoCancel, text, kind);
    return std::get<YesNoCancel>(Take(AnswerSort::YesNoCancel, call));
}

std::optional<std::string> ScriptedPrompter::InputLine(const std::string& caption,
                                                       const std::string& prompt,
                                                       const std::string& initial) {
    auto& call = Record(PromptCall::Kind::InputLine, prompt);
    call.details = {caption, initial};
    return std::get<std::optional<std::string>>(Take(AnswerSort::Input, call));
}

// The entry is peeked before Take consumes the answer, and only when the front really is an
// OpenFiles answer; otherwise Take throws anyway. The caller's slot gets the scripted entry, or
// request.filterIndex when the entry is -1. For example, filterIndex 2 with AnswerOpenFiles({"a"})
// writes 2, while entry 0 writes 0.
std::vector<std::string> ScriptedPrompter::OpenFiles(const FileDialogRequest& request) {
    auto& call = Record(PromptCall::Kind::OpenFiles, request.title);
    call.file = request;
    call.file.chosenFilter = nullptr;  // the caller's slot does not outlive the call
    const int entry = !answers_.empty() && answers_.front().sort == AnswerSort::OpenFiles ? answers_.front().entry : -1;
    auto files = std::get<std::vector<std::string>>(Take(AnswerSort::OpenFiles, call));
    // This is written only after Take succeeds, so an unexpected question leaves the caller's slot
    // unchanged.
    if (request.chosenFilter) *request.chosenFilter = entry >= 0 ? entry : request.filterIndex;
    return files;
}

std::optional<std::string> ScriptedPrompter::SaveFile(const FileDialogRequest& request) {
    auto& call = Record(PromptCall::Kind::SaveFile, request.title);
    call.file = request;
    return std::get<std::optional<std::string>>(Take(AnswerSort::SaveFile, call));
}

int ScriptedPrompter::Choose(const ChoiceRequest& request) {
    auto& call = Record(PromptCall::Kind::Choose, request.caption);
    call.choice = request;
    return std::get<int>(Take(AnswerSort::Choice, call));
}

// busyDepth_ is the current nesting copied into each recorded call. busyBegins_ and
// databaseWaitBegins_ count calls, and maxBusyDepth_ keeps the deepest nesting reached.
void ScriptedPrompter::BeginBusy(bool databaseWait) {
    ++busyDepth_;
    ++busyBegins_;
    if (databaseWait) ++databaseWaitBegins_;
    if (busyDepth_ > maxBusyDepth_) maxBusyDepth_ = busyDepth_;
}

void ScriptedPrompter::EndBusy() {
    // Called from destructors: never throws, counts the fault instead.
    if (busyDepth_ == 0)
        ++unbalancedEnds_;
    else
        --busyDepth_;
}

}  // namespace ftf
