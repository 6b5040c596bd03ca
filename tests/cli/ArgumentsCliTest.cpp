// The arguments of every `ftf` command are read one way: a value option as "--name VALUE" or
// "--name=VALUE", flags alone, "--" before words that look like options, and a refusal that
// names the option it does not know.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliFixture.h"

namespace {

using ftf::test::RunResult;

class ArgumentsCli : public ftf::test::DemoCatalogueTest {};

TEST_F(ArgumentsCli, EveryCommandNamesTheOptionItDoesNotKnow) {
    const std::vector<std::vector<std::string>> commands = {
        {"calc"},           {"order", "build", "d.json"}, {"order", "show", "a.ffo370"},
        {"order", "recalc", "a.ffo370"},                  {"selection", "build", "a.ffo370"},
        {"selection", "show", "s.ffs370"},                {"register", "list"},
        {"register", "delete", "1"},                      {"catalog", "tables"},
        {"catalog", "query", "T_FrnArt"},                 {"catalog", "import", "dir"},
        {"catalog", "price", "A1"},                       {"config", "add", "Имя"},
        {"config", "list"},                               {"words", "5"},
        {"sketch", "a.ffo370"},
    };
    for (std::vector<std::string> args : commands) {
        args.push_back("--colour=red");
        const RunResult r = proc.Run(args);
        EXPECT_EQ(r.status, 1) << args[0] << " " << args[1];
        EXPECT_NE(r.err.find("неизвестный параметр «--colour»"), std::string::npos) << args[0] << " " << args[1]
                                                                                   << ": " << r.err;
    }
}

TEST_F(ArgumentsCli, ValueOptionsTakeTheirValueAfterABlankOrAnEqualsSign) {
    // Each pair must give the same answer: first with separate values, then with "=".
    const std::string order = proc.Path("o.ffo370");
    ASSERT_EQ(Ftf({"order", "build", DemoOrder("1001"), "-o", order}).status, 0);
    struct Case {
        std::vector<std::string> separate, joined;
    } cases[] = {
        {{"config", "add", "Цех", "--catalog", catalog, "--server", server, "--report", server},
         {"config", "add", "Цех", "--catalog=" + catalog, "--server=" + server, "--report=" + server}},
        {{"catalog", "query", "T_Currency", "--catalog", catalog, "--fields", "ID", "--filter", "ID>1"},
         {"catalog", "query", "T_Currency", "--catalog=" + catalog, "--fields=ID", "--filter=ID>1"}},
        {{"catalog", "price", "--currency", "1", "--catalog", catalog, "VF-PP-07-1"},
         {"catalog", "price", "--currency=1", "--catalog=" + catalog, "VF-PP-07-1"}},
        {{"order", "show", order, "--catalog", catalog, "--json"},
         {"order", "show", order, "--catalog=" + catalog, "--json"}},
        {{"selection", "build", order, "--output", proc.Path("s1.ffs370"), "--no", "S", "--name", "Выборка",
          "--catalog", catalog, "--server", server},
         {"selection", "build", order, "--output=" + proc.Path("s1.ffs370"), "--no=S", "--name=Выборка",
          "--catalog=" + catalog, "--server=" + server}},
        {{"register", "list", "--server", server, "--sort", "date"},
         {"register", "list", "--server=" + server, "--sort=date"}},
        {{"sketch", order, "-o", proc.Path("p.svg"), "--size", "200x100", "--flags", "0"},
         {"sketch", order, "-o=" + proc.Path("p.svg"), "--size=200x100", "--flags=0"}},
        {{"words", "5", "--one", "рубль", "--few", "рубля", "--many", "рублей", "--gender", "0"},
         {"words", "5", "--one=рубль", "--few=рубля", "--many=рублей", "--gender=0"}},
    };
    for (const Case& c : cases) {
        const RunResult separate = proc.Run(c.separate), joined = proc.Run(c.joined);
        EXPECT_EQ(separate.status, 0) << c.separate[0] << ": " << separate.err;
        EXPECT_EQ(joined.status, 0) << c.joined[0] << ": " << joined.err;
        EXPECT_EQ(separate.out, joined.out) << c.joined[0];
    }
}

TEST_F(ArgumentsCli, MalformedOptionsAreRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"order", "show", "a.ffo370", "-o", "x", "--output", "y"}, "параметр --output задан дважды"},
        {{"order", "show", "a.ffo370", "--json=yes"}, "параметр --json не принимает значения"},
        {{"register", "list", "--server"}, "у параметра --server нет значения"},
        {{"selection", "build", "-o", "--name", "x", "a.ffo370"}, "у параметра -o нет значения"},
        {{"register", "list", "--sor", "date"}, "неизвестный параметр «--sor»; справка: ftf register list --help"},
        {{"order", "show", std::string(300, 'x') + ".ffo370", "--" + std::string(300, 'y')},
         "неизвестный параметр «--" + std::string(78, 'y') + "…»"},
    };
    for (const Case& c : cases) {
        const RunResult r = proc.Run(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "expected «" << c.message << "» in: " << r.err;
        EXPECT_LT(r.err.size(), 400u) << r.err;
    }
}

TEST_F(ArgumentsCli, DoubleDashEndsTheOptions) {
    // A description whose name begins with "--" is read as a file after "--".
    const std::string text = R"({"position": {"figure": {"B": 800, "H": 1200}, "FurnSys": "1100",
        "sash1": {"Complect": "PO-L", "Hinge": "HS-100"}}})";
    Write("plain.json", text);
    Write("--pos.json", text);
    const RunResult plain = proc.Run({"calc", "--catalog", catalog, "--json", "plain.json"});
    const RunResult dashed = proc.Run({"calc", "--catalog", catalog, "--json", "--", "--pos.json"});
    EXPECT_EQ(dashed.status, plain.status) << dashed.err << dashed.out;
    EXPECT_EQ(dashed.out, plain.out);
    EXPECT_NE(plain.out, "");
}

}  // namespace
