// ftf calc: the fittings calculation of one position from the command line.
//
//   ftf calc [--config NAME | --catalog DIR [--server DIR]] [--json] [FILE | -]
//
// The position comes as JSON (FILE or standard input). It becomes a position of a new order of
// the configuration (the order's members given in "order" applied), its contours are built from
// the figure and the set is applied as the fittings set dialog applies it on OK, in the order's
// currency.

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliJson.h"
#include "cli/CliOrderJson.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/Command.h"
#include "common/Error.h"
#include "documents/Order.h"
#include "model/Construction.h"

namespace ftf::cli {
namespace {

const char kUsage[] =
    "Использование: ftf calc [--config ИМЯ | --catalog ПАПКА [--server ПАПКА]] [--json] [ФАЙЛ | -]\n"
    "Рассчитывает фурнитуру позиции, описанной в ФАЙЛЕ JSON (без него или «-» — на стандартном входе):\n"
    "  {\"order\": {поля заказа: \"InnerProfColor\", \"OuterProfColor\", \"CurrencyId\", \"PriceGroupNo\", ...},\n"
    "   \"position\": {\"figure\": {\"B\", \"H\", \"figure\", \"X\", \"Y\", \"R\"}, \"PosNo\", \"PosName\",\n"
    "                \"Quantity\", \"ObjectType\", \"FurnSys\", \"ProfSys\", \"Color\", \"FalzType\",\n"
    "                \"StulpType\", \"OpenType\", \"ProfileWidth\", \"ProfileThickness\", \"Dornmass\",\n"
    "                \"sash1\": {\"Complect\", \"Hinge\", \"HandleId\", \"Lock\", \"Cylinder\", \"Drive\",\n"
    "                          \"Latch\", \"HandleHeight\", \"UserHandleHeight\", \"Dornmass\",\n"
    "                          \"Properties\", \"ExtraComplects\"},\n"
    "                \"sash2\": {...}},\n"
    "   \"debug\": false}\n"
    "Позиция становится позицией нового заказа конфигурации: чего нет в описании, берётся\n"
    "из заказа и настроек, как в диалогах позиции и комплекта.\n"
    "  --json           результат в JSON\n"
    "Код возврата: 0 — готово, 1 — ошибка, 2 — готово, но были сообщения.\n";

struct Options {
    SessionOptions session;
    bool asJson = false;
    std::optional<std::string> file;
};

Options ParseOptions(const std::vector<std::string>& args) {
    const ParsedArgs p = ParseArgs(args, SessionOptionDefs() + std::vector<OptionDef>{Flag("--json")}, "calc");
    if (p.positional.size() > 1) throw FtfError("лишний параметр «" + Excerpt(p.positional[1]) + "»");
    Options o;
    o.session = SessionFrom(p);
    o.asJson = p.Has("--json");
    // "-", as for the order's description, is standard input.
    if (!p.positional.empty() && p.positional[0] != "-") o.file = p.positional[0];
    return o;
}

int Calculate(Options& o, std::ostream& out) {
    static const MemberRule kRules[] = {
        {"order", MemberKind::Object}, {"position", MemberKind::Object}, {"debug", MemberKind::Boolean}};
    const json input = ParseJsonObject(ReadInputText(o.file));
    const Members in(input, kRules, "во входных данных");
    in.Take("debug", o.session.debug);
    const json& orderIn = in.Object("order");
    const json& posIn = in.Object("position");

    CliSession session(o.session);
    TftfOrder order;
    InitNewOrder(session, order);
    ApplyOrderMembers(order, orderIn, false);
    const auto currency = session.UseCurrencyOf(order);

    TftfConstruction& pos = order.AddPosition();
    BuildPosition(pos, posIn, order, session.Setup(), "позиции");

    if (o.asJson)
        out << JsonWriter::Object().Cash("Price", pos.Price).Raw("sashes", SashesJson(pos)).Text() << "\n";
    else
        WritePositionText(pos, o.session.debug, out);
    out.flush();
    if (!out) return 1;
    return session.DoneStatus();
}

int Run(const std::vector<std::string>& args) {
    if (AsksForHelp(args)) {
        std::fputs(kUsage, stdout);
        std::fputs(kSessionOptionsHelp, stdout);
        return 0;
    }
    bool asJson = false;
    for (const std::string& a : args) asJson = asJson || a == "--json";
    std::ostringstream result;
    try {
        Options o = ParseOptions(args);
        const int rc = Calculate(o, result);
        std::cout << result.str();
        std::cout.flush();
        return rc;
    } catch (const std::exception& e) {
        if (asJson) {
            std::cout << "{\"error\": " << JsonString(Readable(e.what())) << "}\n";
            std::cout.flush();
        } else {
            std::fprintf(stderr, "%s\n", OneLine(e.what()).c_str());
        }
        return 1;
    }
}

FtfCommand reg("calc", "расчёт фурнитуры позиции из описания в JSON", Run);

}  // namespace
}  // namespace ftf::cli
