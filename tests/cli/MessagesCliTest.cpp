// What the commands say when their input is wrong: in Russian, naming the member or value at
// fault, and never burying the message under a huge input it quotes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliFixture.h"

namespace {

using ftf::test::RunResult;

class MessagesCli : public ftf::test::DemoCatalogueTest {};

// Each case must end with status 1 and a Russian message that names the member by its path,
// counting positions from 1: the second entry of "positions" is reported as positions[2]. The JSON
// error points at the closing brace, which is column 16 of the second line (a blank, 12 characters
// of the quoted name, the colon, a blank and the bracket come before it).
TEST_F(MessagesCli, ANumberOutOfRangeIsNamedByItsMember) {
    struct Case {
        std::vector<std::string> args;
        std::string input, message;
    } cases[] = {
        {{"calc"}, R"({"position": {"Quantity": 1e999}})",
         "Число «1e999» в поле «position.Quantity» во входных данных вне допустимого диапазона"},
        {{"order", "build", "-", "-o", "x.ffo370"}, R"({"positions": [{"Quantity": 2}, {"figure": {"B": -1e400}}]})",
         "Число «-1e400» в поле «positions[2].figure.B» во входных данных вне допустимого диапазона"},
        {{"order", "build", "-", "-o", "x.ffo370"}, "{\"OrderNo\": \"1\",\n \"positions\": [}",
         "Неверный JSON во входных данных (строка 2, столбец 16)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--catalog", catalog});
        const RunResult r = proc.Run(args, c.input);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "expected «" << c.message << "» in: " << r.err;
        // Text from a nlohmann exception must not reach the user; only the command's own message
        // may.
        EXPECT_EQ(r.err.find("json.exception"), std::string::npos) << r.err;
    }
}

// A 100000-character name, path or filter must be cut in the message rather than quoted whole.
TEST_F(MessagesCli, HugeInputsAreCutInMessages) {
    const std::string huge(100000, 'x');
    struct Case {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"calc", "--json"}, R"({"position": {")" + huge + R"(": 1}})"},
        {{"calc"}, R"({"position": {"figure": {"B": 1000, "H": 1400}, "FurnSys": "1100", "FalzType": 101,
            "StulpType": 306, "OpenType": 401, "Dornmass": 201, "sash1": {")" + huge + R"(": "x"}}})"},
        {{"order", "build", "-", "-o", "x.ffo370"}, R"({")" + huge + R"(": "x"})"},
        {{"order", "show", huge + ".ffo370"}, ""},
        {{"catalog", "query", "T_FrnArt", "--filter", "ID=" + huge}, ""},
        {{"catalog", "query", "T_FrnArt", "--fields", huge}, ""},
    };
    // The catalogue is appended after each case's own arguments.
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--catalog", catalog});
        const RunResult r = proc.Run(args, c.input);
        EXPECT_EQ(r.status, 1) << args[0] << " " << args[1];
        // Standard error and standard output are checked together, so the limit holds whichever
        // stream carries the message.
        const std::string said = r.err + r.out;
        EXPECT_LT(said.size(), 1500u) << args[0] << " " << args[1] << ": " << said.substr(0, 300);
        // At least 75 of the characters must still be quoted, followed by an ellipsis that marks
        // the cut.
        EXPECT_NE(said.find(std::string(75, 'x')), std::string::npos) << said.substr(0, 300);
        EXPECT_NE(said.find("x…"), std::string::npos) << said.substr(0, 300);
    }
}

}  // namespace
