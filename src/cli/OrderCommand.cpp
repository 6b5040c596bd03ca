// ftf order: orders from the command line.
//
//   ftf order build DESCRIPTION.json -o FILE [--register]   a new order from a JSON description
//   ftf order show FILE [--json]                             the order's contents
//   ftf order recalc FILE                                    prices anew, the order saved
//
// The configuration: --config NAME or --catalog DIR [--server DIR] (CliSession.h).

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/OrderFiling.h"
#include "app/OrderRecalc.h"
#include "catalogue/Lookups.h"
#include "cli/CliJson.h"
#include "cli/CliOrderJson.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/Command.h"
#include "common/Error.h"
#include "common/NumberFormat.h"
#include "documents/DocumentFile.h"
#include "documents/LastOrderNo.h"
#include "documents/Order.h"
#include "documents/Register.h"
#include "model/Construction.h"

namespace fs = std::filesystem;

namespace ftf::cli {
namespace {

const char kHelp[] =
    "Использование:\n"
    "  ftf order build ОПИСАНИЕ.json -o ФАЙЛ [--register]   (ОПИСАНИЕ «-» — стандартный вход)\n"
    "      создаёт новый заказ конфигурации (значения по умолчанию — из настроек, курсы — из\n"
    "      таблицы валют), применяет поля описания, рассчитывает позиции и записывает ФАЙЛ.\n"
    "      Описание: {\"OrderNo\", \"Customer\", \"ObjectName\", \"Address\", \"Phones\", \"Remark\",\n"
    "      \"RegDate\": \"дд.мм.гггг\", \"TimeStamp1\", \"TimeStamp2\": \"дд.мм.гггг чч:мм:сс\",\n"
    "      \"NDSTax\", \"CurrencyId\", \"PriceGroupNo\", \"InnerProfColor\", \"OuterProfColor\", ...,\n"
    "      \"Notes\": [строки], \"positions\": [позиции в форме ftf calc]}.\n"
    "      --register  зарегистрировать заказ в реестре и записать номер последнего заказа\n"
    "  ftf order show ФАЙЛ [--json]\n"
    "      реквизиты, позиции со створками, комплектами, артикулами и материалами, итоги\n"
    "  ftf order recalc ФАЙЛ\n"
    "      пересчитывает цены позиций по текущему каталогу и сохраняет заказ\n";
const char kStatusHelp[] =
    "Код возврата: 0 — готово, 1 — ошибка, 2 — готово, но были сообщения.\n";

// One options record serves all three verbs, so build, show and recalc each read only the fields
// they use.
struct Args {
    SessionOptions session;
    std::vector<std::string> positional;
    std::string output;
    bool registerOrder = false;
    bool asJson = false;
};

// Every verb accepts every option. For example, "order show FILE --register" parses without error
// and the flag is simply ignored.
Args Parse(const std::vector<std::string>& in, const char* verb) {
    const ParsedArgs p = ParseArgs(in, SessionOptionDefs() + std::vector<OptionDef>{{"-o", true, "--output"},
                                                                                    Flag("--register"), Flag("--json")},
                                   std::string("order ") + verb);
    Args a;
    a.session = SessionFrom(p);
    a.positional = p.positional;
    // When -o is missing this is empty, and Build refuses an empty output.
    a.output = p.ValueOr("-o");
    a.registerOrder = p.Has("--register");
    a.asJson = p.Has("--json");
    return a;
}

// Loads an order file; a file that cannot be read completely ends the command.
void LoadOrder(TftfOrder& order, const std::string& file) {
    bool converted = false;
    // Unlike export, a failed load here throws, so RunVerb prints the file's name with status 1.
    if (!order.LoadFromFile(file, converted)) throw FtfError("Заказ не загружен: " + file);
}

int Build(const Args& a) {
    if (a.positional.size() != 1) throw FtfError("Укажите один файл описания заказа");
    if (a.output.empty()) throw FtfError("Не указан файл заказа (-o ФАЙЛ)");
    const std::string& source = a.positional[0];
    const std::string file = AbsoluteFile(a.output);
    // Standard input ("-") names no file, so there is nothing to compare the output with.
    if (source != "-") RefuseOutputAmongInputs(file, {source});
    // The description is parsed before the session opens the catalogue, so bad JSON fails early.
    const json input = ParseJsonObject(ReadInputText(source == "-" ? std::nullopt : std::optional(source)));

    CliSession session(a.session);
    TftfOrder order;
    InitNewOrder(session, order);
    // The description's fields overwrite the settings' defaults. The currency scope is taken only
    // afterwards, so it follows a CurrencyId given in the description.
    ApplyOrderMembers(order, input, true);
    const auto currency = session.UseCurrencyOf(order);

    auto positions = input.find("positions");
    if (positions != input.end() && !positions->is_null()) {
        if (!positions->is_array()) throw FtfError("Поле «positions» во входных данных должно быть списком");
        // Positions are counted from 1 in messages: the third entry is named "позиции 3".
        int n = 0;
        for (const json& p : *positions) {
            ++n;
            const std::string where = "позиции " + std::to_string(n);
            if (!p.is_object()) throw FtfError("Описание " + where + " должно быть объектом");
            // The position is added before it is built, so BuildPosition works on the order's own
            // entry and can see the order.
            TftfConstruction& pos = order.AddPosition();
            try {
                BuildPosition(pos, p, order, session.Setup(), where);
            } catch (const std::exception& e) {
                // Named as the recalculation names a failing position, once its number is known.
                if (pos.PosNo.empty()) throw;
                // The added line break is turned into a blank by OneLine when the message is
                // printed.
                throw FtfError(std::string(e.what()) + "\r\n[Позиция: " + pos.PosNo + "]");
            }
        }
    }

    // The order is complete, totals included, before anything is written: an error on the way
    // (a sum out of the money range) leaves no file behind.
    const std::string total = FormatFixed(order.GrandTotal(), 4);
    // A folder that cannot be created is not reported here; only the result of the save or filing
    // that follows decides the status.
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);

    if (!a.registerOrder) {
        if (!order.SaveToFile(file)) return 1;
    } else {
        const AppPathsRecord& paths = session.Paths();
        // Registration needs the server folder, and an order without one is refused before
        // anything is written.
        if (paths.RegistryDir.empty()) throw FtfError("В конфигурации не указана папка сервера");
        fs::create_directories(paths.RegistryDir, ec);
        // The register's database is pointed at the configuration's folder and its server address
        // (RegistryUrl).
        session.Dm().ConfigureDatabase(session.Dm().DB_Registry, paths.RegistryDir, paths.RegistryUrl);
        OrderRegister reg(session.Dm(), RegisterFolders{paths.OrdersDir, paths.RecycledDir, paths.ArchiveDir});
        if (!reg.Open()) return 1;
        // A refused registration leaves the file as it was before.
        const FilingResult filed =
            FileOrder(order, file, [&] { return reg.RegisterOrderFiles({file}).registered == 1; });
        if (filed != FilingResult::Done) return 1;
        // The order is written and registered; a last number file that cannot be written is
        // reported and makes the status 2.
        WriteLastOrderNo(order.OrderNo);
    }
    std::printf("Заказ № %s записан: %s (позиций: %d, итого: %s)\n", order.OrderNo.c_str(), file.c_str(),
                order.Count(), total.c_str());
    return session.DoneStatus();
}

// Requisites with an empty value are left out, and the date appears only when RegDateSet is true.
void ShowText(CliSession& session, const TftfOrder& order, std::ostream& out) {
    out << "Заказ № " << order.OrderNo;
    if (!order.AltOrderNo.empty()) out << " (" << order.AltOrderNo << ")";
    if (order.RegDateSet) out << " от " << FormatShortDate(order.RegDate);
    out << "\n";
    const std::pair<const char*, const std::string*> requisites[] = {
        {"Заказчик", &order.Customer}, {"Объект", &order.ObjectName}, {"Адрес", &order.Address},
        {"Телефон", &order.Phones}, {"Отметка", &order.Remark}};
    for (const auto& [caption, value] : requisites)
        if (!value->empty()) out << caption << ": " << *value << "\n";
    out << "Система: " << order.FurnSys << ", цвет " << order.FurnColor << ", планки " << order.ProfSys
        << ", цвет профиля " << order.InnerProfColor << " / " << order.OuterProfColor << ", ручка "
        << order.Handle << "\n";
    // The currency is shown by name and by id. The rates that follow are the ones stored in the
    // order, not those of the currency table.
    out << "Валюта: " << GetCurrencyName(session.Dm(), order.CurrencyId) << " (" << order.CurrencyId
        << "), группа цен " << order.PriceGroupNo << ", НДС " << FormatFixed(order.NDSTax, 2) << " %\n";
    if (!order.CurrencyRates.empty()) {
        out << "Курсы:";
        for (const TftfCurrencyItem& r : order.CurrencyRates)
            out << " " << GetCurrencyName(session.Dm(), r.CurrencyCode) << " " << FormatFixed(r.Rate, 4) << ";";
        out << "\n";
    }
    for (const std::string& note : order.Notes) out << "Примечание: " << note << "\n";
    // Positions are indexed from 0 to Count()-1. An unchecked position is still listed, with its
    // total, marked as left out of the calculation.
    for (int i = 0; i < order.Count(); ++i) {
        const TftfConstruction& pos = order.Positions(i);
        out << "\nПозиция " << pos.PosNo << " «" << pos.PosName << "»: " << pos.Quantity << " шт. x "
            << FormatMoney(pos.Price) << " = " << FormatMoney(pos.Total())
            << (pos.Checked ? "" : " (не включена в расчёт)") << "\n";
        WritePositionText(pos, false, out);
    }
    out << "\nИтого: " << FormatMoney(order.TotalSum()) << "\n";
    out << "НДС " << FormatFixed(order.NDSTax, 2) << " %: " << FormatMoney(order.NDSSum()) << "\n";
    out << "Всего: " << FormatMoney(order.GrandTotal()) << "\n";
}

int Show(const Args& a) {
    if (a.positional.size() != 1) throw FtfError("Укажите один файл заказа");
    CliSession session(a.session);
    TftfOrder order;
    LoadOrder(order, a.positional[0]);
    const auto currency = session.UseCurrencyOf(order);
    // The whole text is built in memory first. An exception thrown halfway therefore prints no
    // partial listing before RunVerb's error line.
    std::ostringstream out;
    if (a.asJson)
        out << OrderJson(order) << "\n";
    else
        ShowText(session, order, out);
    std::cout << out.str();
    std::cout.flush();
    return session.DoneStatus();
}

int Recalc(const Args& a) {
    if (a.positional.size() != 1) throw FtfError("Укажите один файл заказа");
    SessionOptions options = a.session;
    // This is the only verb that answers Yes to "save the changed document?", because it rewrites
    // the order.
    options.saveAnswer = true;
    CliSession session(options);
    TftfOrder order;
    LoadOrder(order, a.positional[0]);
    const auto currency = session.UseCurrencyOf(order);
    const RecalcOutcome outcome = RecalcOrderPrices(order);
    // A negative failedIndex means every position was recalculated.
    if (outcome.failedIndex >= 0) {
        // The file keeps its old prices: a half-recalculated order is not written.
        std::fprintf(stderr, "%s\n", OneLine(outcome.Message()).c_str());
        return 1;
    }
    // The order is saved over the path exactly as it was given, which is the same file it was
    // loaded from.
    if (!order.SaveToFile(a.positional[0])) return 1;
    std::printf("Пересчитано позиций: %d; итого: %s\n", outcome.recalculated,
                FormatMoney(order.GrandTotal()).c_str());
    return session.DoneStatus();
}

// The verb table is rebuilt on each call. Each lambda parses its own arguments under its verb's
// name, so parse errors name the right verb.
int Run(const std::vector<std::string>& args) {
    const std::vector<CliVerb> verbs = {
        {"build", [](const std::vector<std::string>& rest) { return Build(Parse(rest, "build")); }},
        {"show", [](const std::vector<std::string>& rest) { return Show(Parse(rest, "show")); }},
        {"recalc", [](const std::vector<std::string>& rest) { return Recalc(Parse(rest, "recalc")); }},
    };
    return RunVerb("order", args, verbs, kHelp, kStatusHelp, "Неизвестная команда заказа");
}

const FtfCommand reg("order", "заказы: build (из описания JSON), show, recalc", Run);

}  // namespace
}  // namespace ftf::cli
