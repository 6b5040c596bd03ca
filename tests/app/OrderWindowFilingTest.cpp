// The order window's first save of a new order with automatic registration files the order:
// the number, free when it was checked, may be taken by another workstation before the file is
// written; then the file the user agreed to replace keeps its bytes and the number is refused.

#include <gtest/gtest.h>

#include <functional>

#include "OrderWindowFixture.h"
#include "common/Dates.h"

namespace fs = std::filesystem;

namespace ftf::test {
namespace {

using Kind = PromptCall::Kind;

// Answers as the scripted prompter does, but runs `beforeQuestion` once, when the first OK/Cancel
// question comes: the other workstation's move at that moment.
class InterleavingPrompter final : public ForwardingPrompter {
public:
    InterleavingPrompter(ScriptedPrompter& inner, std::function<void()> beforeQuestion)
        : ForwardingPrompter(inner), before_(std::move(beforeQuestion)) {}
    bool AskOkCancel(const std::string& text, QuestionKind kind) override {
        if (before_) std::exchange(before_, nullptr)();
        return ForwardingPrompter::AskOkCancel(text, kind);
    }

private:
    std::function<void()> before_;
};

TEST_F(OrderWindowTest, ANumberTakenMeanwhileIsRefusedAndTheReplacedFileKept) {
    setup->AutoReg = true;
    const std::string old = WriteOrder(orders / "7.ffo370", "старый");
    const std::string oldBytes = ReadAll(old);
    auto w = Window();
    w->Order().OrderNo = "7";
    InterleavingPrompter interleaving(prompter, [&] {
        TDM other;
        other.ConfigureDatabase(other.DB_Registry, registry.string());
        OrderRegister reg(other, RegisterFolders{orders.string(), {}, archive.string()});
        ASSERT_TRUE(reg.Open());
        ASSERT_EQ(reg.RegisterOrderFiles({WriteOrder(orders / "other7.ffo370", "7")}).registered, 1);
    });
    ScopedPrompter installed(interleaving);
    // Saved from another folder under a name the orders folder holds: the question comes after
    // the number check.
    prompter.AnswerSaveFile((root.Path() / "elsewhere" / "7.ffo370").string());
    prompter.AnswerOk(true);
    EXPECT_FALSE(w->Save());
    EXPECT_EQ(ReadAll(old), oldBytes);
    EXPECT_TRUE(w->IsNew());
    EXPECT_FALSE(fs::exists(root.Path() / "elsewhere" / "7.ffo370"));
    const auto errors = prompter.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Заказ с номером 7 был зарегистрирован " + FormatShortDate(Today()) +
                             "!\r\nУкажите другой номер заказа.");
    EXPECT_EQ(w->TakeRequests(), std::vector<OrderRequest>{OrderRequest::EditRequisites});
    EXPECT_EQ(RegisterRecords(), (std::map<std::string, std::string>{{"7", "%OTHER7.FFO370"}}));
}

}  // namespace
}  // namespace ftf::test
