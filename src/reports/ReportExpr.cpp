/*
 * Parses report expressions into an immutable tree of TRptExprNode and evaluates that tree against
 * an IRptExprContext. Parser is a recursive descent with one method per precedence level, lowest
 * first: OR, AND, NOT, comparisons, &, + and -, * and /, unary, primary. Names are resolved while
 * parsing: the fixed built-ins and functions, aggregates handed to the registrar for an id, and
 * provider variables and functions checked for existence and argument count. Evaluation converts
 * operands through ToNumber, keeps integer arithmetic exact until overflow, keeps money as money
 * and prints figures in the Russian style. Parse errors are thrown as FtfError and caught by
 * TRptExpr::Parse, which turns them into error text; evaluation errors reach the caller.
 */
#include "reports/ReportExpr.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/Dates.h"
#include "common/Error.h"
#include "common/NumberFormat.h"

namespace ftf {

// One node of the tree; which fields matter depends on op: literal for Literal (also TRUE and
// FALSE), name for Var, Builtin, Call and Agg, args for operators and functions, aggId for Agg.
struct TRptExprNode {
    enum class Op {
        Literal, Var, Builtin, Neg, Not, Add, Sub, Mul, Div, Cat,
        Eq, Ne, Lt, Le, Gt, Ge, And, Or, If, Num, MoneyFmt, DateFmt, Round, Call, Agg
    };
    Op op = Op::Literal;
    Value literal;
    std::string name;  // upper-cased variable or function name
    std::vector<std::shared_ptr<const TRptExprNode>> args;
    // Id returned by the registrar while parsing and passed to the context's Aggregate at
    // evaluation.
    std::size_t aggId = 0;
};

namespace {

using Node = TRptExprNode;
using NodePtr = std::shared_ptr<const Node>;
using Op = Node::Op;

// Only ASCII letters are raised, and bytes of multibyte UTF-8 are left alone, so Cyrillic names
// are matched exactly as written.
std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Russian figures: decimal comma, a blank between thousands, no currency sign.
const NumberFormat& RussianFormats() {
    // Built once, on the first call, as a function-local static.
    static const NumberFormat f = [] {
        NumberFormat r;
        r.decimalSeparator = ",";
        r.thousandSeparator = " ";
        r.currencyString = "";
        r.currencyFormat = 1;
        r.negCurrencyFormat = 5;
        r.currencyDecimals = 2;
        r.shortDateFormat = "dd.mm.yyyy";
        return r;
    }();
    return f;
}

// A real as a report shows it: at most four decimals, trailing zeros dropped ("3,22", "1,5").
std::string ShortReal(long double v) {
    // Trace: 3.22 gives "3.2200", trailing zeros go, then "3,22"; 2.0 becomes "2." and then "2";
    // -0.00001 prints as "-0.0000" and ends as "0". No thousands separator is added.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4Lf", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// Functions the parser knows itself; minArgs and maxArgs are checked while parsing.
struct BuiltinFn {
    const char* name;
    Op op;
    std::size_t minArgs, maxArgs;
};

constexpr BuiltinFn kFunctions[] = {
    {"IF", Op::If, 3, 3},          {"NUM", Op::Num, 1, 2},     {"MONEY", Op::MoneyFmt, 1, 2},
    {"DATE", Op::DateFmt, 1, 2},   {"ROUND", Op::Round, 2, 2},
};
// Names used without parentheses; their values come from the context's Builtin at evaluation.
constexpr const char* kBuiltinNames[] = {"PAGE", "PAGES", "LINE", "TODAY"};

struct AggFn {
    const char* name;
    TRptAggKind kind;
    bool hasArg;
};
// COUNT has no value argument and takes only the optional band name.
constexpr AggFn kAggregates[] = {
    {"SUM", TRptAggKind::Sum, true},
    {"COUNT", TRptAggKind::Count, false},
    {"MIN", TRptAggKind::Min, true},
    {"MAX", TRptAggKind::Max, true},
};

// Each binary level loops, so operators associate to the left: "a-b-c" is (a-b)-c. pos_ only moves
// forward through the view s_, which must stay alive while parsing.
class Parser {
public:
    Parser(std::string_view text, const TReportData& data, const TRptAggRegistrar& registrar)
        : s_(text), data_(data), registrar_(registrar) {}

    // After the top level, any text that is not blank fails: "1 2" stops at the "2".
    NodePtr ParseAll() {
        NodePtr n = ParseOr();
        SkipBlanks();
        if (pos_ < s_.size()) Fail("лишний текст «" + std::string(s_.substr(pos_)) + "»");
        return n;
    }
    // Set when PAGE or PAGES appears anywhere; TRptExpr::Parse copies it out.
    bool usesPages = false;

private:
    [[noreturn]] void Fail(const std::string& what) { throw FtfError(what); }

    void SkipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
            ++pos_;
    }
    // Matches literally after blanks, with no word boundary, so it is used for symbols only.
    bool Eat(std::string_view token) {
        SkipBlanks();
        if (s_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    static bool IsNameChar(char c, bool first) {
        const auto u = static_cast<unsigned char>(c);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || u >= 0x80 ||
               (!first && c >= '0' && c <= '9');
    }
    // A keyword (AND, OR, NOT) as a whole word.
    bool EatWord(std::string_view upperWord) {
        SkipBlanks();
        // The whole run of name characters is read and compared, so "ORDER" is not taken as OR
        // followed by DER; "and" in lower case matches. On a mismatch pos_ has only moved past
        // blanks.
        std::size_t end = pos_;
        while (end < s_.size() && IsNameChar(s_[end], end == pos_)) ++end;
        if (AsciiUpper(s_.substr(pos_, end - pos_)) != upperWord) return false;
        pos_ = end;
        return true;
    }
    void Expect(std::string_view token) {
        if (!Eat(token)) Fail("ожидается «" + std::string(token) + "»" + Here());
    }
    std::string Here() const {
        if (pos_ >= s_.size()) return " в конце выражения";
        return " перед «" + std::string(s_.substr(pos_, 20)) + "»";
    }
    static NodePtr Make(Op op, std::vector<NodePtr> args) {
        auto n = std::make_shared<Node>();
        n->op = op;
        n->args = std::move(args);
        return n;
    }

    NodePtr ParseOr() {
        NodePtr l = ParseAnd();
        while (EatWord("OR")) l = Make(Op::Or, {l, ParseAnd()});
        return l;
    }
    NodePtr ParseAnd() {
        NodePtr l = ParseNot();
        while (EatWord("AND")) l = Make(Op::And, {l, ParseNot()});
        return l;
    }
    NodePtr ParseNot() {
        if (EatWord("NOT")) return Make(Op::Not, {ParseNot()});
        return ParseCompare();
    }
    NodePtr ParseCompare() {
        NodePtr l = ParseCat();
        // Two-character tokens come before their one-character prefixes so "<=" is not read as "<"
        // and then "=". Comparisons chain: "a<b<c" compares the Bool from a<b with c.
        static constexpr std::pair<const char*, Op> ops[] = {
            {"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge}, {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt}};
        for (;;) {
            bool found = false;
            for (const auto& [tok, op] : ops)
                if (Eat(tok)) {
                    l = Make(op, {l, ParseCat()});
                    found = true;
                    break;
                }
            if (!found) return l;
        }
    }
    // & binds looser than +, so "1+2 & 3" gives the text "33".
    NodePtr ParseCat() {
        NodePtr l = ParseSum();
        while (Eat("&")) l = Make(Op::Cat, {l, ParseSum()});
        return l;
    }
    NodePtr ParseSum() {
        NodePtr l = ParseProduct();
        for (;;) {
            if (Eat("+")) l = Make(Op::Add, {l, ParseProduct()});
            else if (Eat("-")) l = Make(Op::Sub, {l, ParseProduct()});
            else return l;
        }
    }
    NodePtr ParseProduct() {
        NodePtr l = ParseUnary();
        for (;;) {
            if (Eat("*")) l = Make(Op::Mul, {l, ParseUnary()});
            else if (Eat("/")) l = Make(Op::Div, {l, ParseUnary()});
            else return l;
        }
    }
    // Unary minus binds tighter than *: "-2*3" is (-2)*3. A unary plus leaves no node.
    NodePtr ParseUnary() {
        if (Eat("-")) return Make(Op::Neg, {ParseUnary()});
        if (Eat("+")) return ParseUnary();
        return ParsePrimary();
    }

    // Called after "(" is eaten; "()" gives no arguments, and "f(1,)" fails when the next primary
    // meets ")".
    std::vector<NodePtr> ParseArgs() {
        std::vector<NodePtr> args;
        if (Eat(")")) return args;
        do args.push_back(ParseOr());
        while (Eat(","));
        Expect(")");
        return args;
    }

    NodePtr ParsePrimary() {
        SkipBlanks();
        // The first character chooses the kind: bracket, quote, digit or name start (letter,
        // underscore or a byte of 0x80 or more).
        if (pos_ >= s_.size()) Fail("выражение обрывается");
        const char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            NodePtr n = ParseOr();
            Expect(")");
            return n;
        }
        if (c == '"' || c == '\'') return ParseString(c);
        if (c >= '0' && c <= '9') return ParseNumber();
        if (!IsNameChar(c, true)) Fail("непонятный знак" + Here());
        const std::size_t start = pos_;
        while (pos_ < s_.size() && IsNameChar(s_[pos_], pos_ == start)) ++pos_;
        const std::string written(s_.substr(start, pos_ - start));
        const std::string name = AsciiUpper(written);
        // A name followed by "(", blanks allowed in between, is a call; the spelling as written is
        // kept for error messages.
        if (Eat("(")) return ParseCall(written, name);
        auto n = std::make_shared<Node>();
        n->name = name;
        if (name == "TRUE" || name == "FALSE") {
            n->literal = Value::FromBool(name == "TRUE");
            return n;
        }
        for (const char* b : kBuiltinNames)
            if (name == b) {
                n->op = Op::Builtin;
                if (name == "PAGE" || name == "PAGES") usesPages = true;
                return n;
            }
        // Variables are checked against the provider here, so an unknown name fails when the
        // template loads, not while printing.
        if (!data_.KnowsVariable(name)) Fail("неизвестная переменная «" + written + "»");
        n->op = Op::Var;
        return n;
    }

    NodePtr ParseCall(const std::string& written, const std::string& name) {
        // Aggregates are looked up before the fixed functions and the provider's, so a provider
        // function named SUM is never reached.
        for (const AggFn& a : kAggregates)
            if (name == a.name) return ParseAggregate(written, a);
        std::vector<NodePtr> args = ParseArgs();
        auto arity = [&](std::size_t lo, std::size_t hi) {
            if (args.size() < lo || args.size() > hi)
                Fail("функция «" + written + "» принимает " +
                     (lo == hi ? std::to_string(lo) : "от " + std::to_string(lo) + " до " + std::to_string(hi)) +
                     " аргумент(а), а не " + std::to_string(args.size()));
        };
        for (const BuiltinFn& f : kFunctions)
            if (name == f.name) {
                arity(f.minArgs, f.maxArgs);
                return Make(f.op, std::move(args));
            }
        std::size_t lo = 0, hi = 0;
        // The provider reports the allowed argument range through lo and hi.
        if (!data_.KnowsFunction(name, lo, hi)) Fail("неизвестная функция «" + written + "»");
        arity(lo, hi);
        auto n = std::make_shared<Node>();
        n->op = Op::Call;
        n->name = name;
        n->args = std::move(args);
        return n;
    }

    // An empty registrar means aggregates are not allowed in this expression. An extra last
    // argument must be a quoted band name: SUM(Qty*Price, "Lines") sums Qty*Price over "Lines",
    // COUNT("Lines") counts it, and SUM(x) leaves the band empty. The value subtree goes to the
    // registrar; the node keeps only the id.
    NodePtr ParseAggregate(const std::string& written, const AggFn& a) {
        if (!registrar_) Fail("функция «" + written + "» здесь не допускается");
        std::vector<NodePtr> args = ParseArgs();
        std::string band;
        const std::size_t valueArgs = a.hasArg ? 1 : 0;
        if (args.size() == valueArgs + 1) {
            const Node& last = *args.back();
            if (last.op != Op::Literal || last.literal.kind() != Value::Kind::Text)
                Fail("последний аргумент «" + written + "» — имя бэнда данных в кавычках");
            band = last.literal.RawText();
            args.pop_back();
        }
        if (args.size() != valueArgs)
            Fail("функция «" + written + "» принимает " +
                 (a.hasArg ? std::string("выражение и, по желанию, имя бэнда") : std::string("только имя бэнда")));
        auto n = std::make_shared<Node>();
        n->op = Op::Agg;
        n->name = AsciiUpper(written);
        n->aggId = registrar_(a.kind, a.hasArg ? args[0] : nullptr, band);
        return n;
    }

    // Either quote character opens a string and only the same one closes it; a doubled quote
    // inside stands for one, so 'it''s' gives it's. There are no other escapes.
    NodePtr ParseString(char quote) {
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= s_.size()) Fail("не закрыта кавычка");
            if (s_[pos_] == quote) {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == quote) {
                    out += quote;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            out += s_[pos_++];
        }
        auto n = std::make_shared<Node>();
        n->literal = Value(std::move(out));
        return n;
    }

    // Digits with an optional fraction; the dot is taken only when a digit follows, so "5." leaves
    // "." as extra text. A sign is never part of a number: "-5" is Neg of 5.
    NodePtr ParseNumber() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        bool fraction = false;
        if (pos_ + 1 < s_.size() && s_[pos_] == '.' && s_[pos_ + 1] >= '0' && s_[pos_ + 1] <= '9') {
            fraction = true;
            ++pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        }
        const std::string text(s_.substr(start, pos_ - start));
        auto n = std::make_shared<Node>();
        if (fraction) {
            double d = 0;
            ParseDecimal(text, d);
            n->literal = Value(d);
        } else {
            // At most 18 digits stay below the long long limit, so stoll cannot overflow.
            if (text.size() > 18) Fail("слишком большое число «" + text + "»");
            n->literal = Value(static_cast<long long>(std::stoll(text)));
        }
        return n;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    const TReportData& data_;
    const TRptAggRegistrar& registrar_;
};

// ---- evaluation ----

enum class NumKind { Int, Money, Real };

// Blank and text that is empty or all spaces become 0; Bool and Date give their raw integer. Text
// without ".", "e" or "E" whose value is under 9e15 becomes Int ("12"), other decimal text Real
// ("1.5"); ParseReal is the last try before failing.
Value ToNumber(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Money:
    case Value::Kind::Real: return v;
    case Value::Kind::Blank: return Value(0);
    case Value::Kind::Bool:
    case Value::Kind::Date: return Value(static_cast<long long>(v.RawInt()));
    case Value::Kind::Text: {
        double d = 0;
        if (v.RawText().find_first_not_of(" ") == std::string::npos) return Value(0);
        if (ParseDecimal(v.RawText(), d)) {
            if (v.RawText().find_first_of(".eE") == std::string::npos && std::fabs(d) < 9e15)
                return Value(static_cast<long long>(d));
            return Value(d);
        }
        if (auto r = ParseReal(v.RawText())) return Value(*r);
        throw FtfError("текст «" + v.RawText() + "» не является числом");
    }
    case Value::Kind::Bytes: break;
    }
    throw FtfError("двоичные данные не являются числом");
}

// After ToNumber only Int, Money and Real remain, so every other kind counts as Int here.
NumKind KindOf(const Value& n) {
    if (n.kind() == Value::Kind::Money) return NumKind::Money;
    if (n.kind() == Value::Kind::Real) return NumKind::Real;
    return NumKind::Int;
}

long double Real(const Value& n) {
    if (n.kind() == Value::Kind::Money) return n.AsMoney().ToReal();
    if (n.kind() == Value::Kind::Real) return n.AsReal();
    return static_cast<long double>(n.RawInt());
}

Money AsMoneyExact(const Value& n) {
    if (n.kind() == Value::Kind::Money) return n.AsMoney();
    if (n.kind() == Value::Kind::Int) return Money::FromUnits(n.RawInt());
    return Money::FromReal(Real(n));
}

// Both operands go through ToNumber first. Division by zero is checked on the divisor's real value
// for every kind. Two Ints give an exact Int for +, - and *; division always leaves that branch,
// so 7/2 gives Real 3.5.
Value Arith(Op op, const Value& a0, const Value& b0) {
    const Value a = ToNumber(a0), b = ToNumber(b0);
    const NumKind ka = KindOf(a), kb = KindOf(b);
    const bool money = ka == NumKind::Money || kb == NumKind::Money;
    if (op == Op::Div && Real(b) == 0) throw FtfError("деление на ноль");
    if (ka == NumKind::Int && kb == NumKind::Int && op != Op::Div) {
        long long r = 0;
        const long long x = a.RawInt(), y = b.RawInt();
        const bool overflow = op == Op::Add   ? __builtin_add_overflow(x, y, &r)
                              : op == Op::Sub ? __builtin_sub_overflow(x, y, &r)
                                              : __builtin_mul_overflow(x, y, &r);
        if (!overflow) return Value(r);
        // On overflow the result falls back to a Real computed in long double and stored as
        // double.
        return Value(static_cast<double>(op == Op::Add ? Real(a) + Real(b) : op == Op::Sub ? Real(a) - Real(b) : Real(a) * Real(b)));
    }
    // Money with anything: + and - are exact; money times Int multiplies exactly; any other
    // product goes through a real value.
    if (money) {
        switch (op) {
        case Op::Add: return Value(AsMoneyExact(a) + AsMoneyExact(b));
        case Op::Sub: return Value(AsMoneyExact(a) - AsMoneyExact(b));
        case Op::Mul:
            if (ka == NumKind::Money && kb == NumKind::Int) return Value(a.AsMoney() * b.RawInt());
            if (kb == NumKind::Money && ka == NumKind::Int) return Value(b.AsMoney() * a.RawInt());
            return Value(Money::FromReal(Real(a) * Real(b)));
        default:
            // A ratio of two amounts is a plain number; an amount divided by a number stays money.
            if (ka == NumKind::Money && kb == NumKind::Money) return Value(static_cast<double>(Real(a) / Real(b)));
            return Value(Money::FromReal(Real(a) / Real(b)));
        }
    }
    const long double x = Real(a), y = Real(b);
    const long double r = op == Op::Add ? x + y : op == Op::Sub ? x - y : op == Op::Mul ? x * y : x / y;
    return Value(static_cast<double>(r));
}

bool IsTextual(const Value& v) { return v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Bytes; }

// If either side is text or bytes, both are compared as display text byte by byte: 10 against "9"
// compares "10" with "9" and gives -1. Without a Real on either side numbers compare exactly as
// money; Blank compares as 0.
int Compare(const Value& a, const Value& b) {
    if (IsTextual(a) || IsTextual(b)) {
        const std::string x = RptDisplayText(a), y = RptDisplayText(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const Value x = ToNumber(a), y = ToNumber(b);
    if (KindOf(x) != NumKind::Real && KindOf(y) != NumKind::Real) {
        const Money mx = AsMoneyExact(x), my = AsMoneyExact(y);
        return mx < my ? -1 : mx > my ? 1 : 0;
    }
    const long double rx = Real(x), ry = Real(y);
    return rx < ry ? -1 : rx > ry ? 1 : 0;
}

// Rounds half away from zero at `decimals`, the way printed figures round, so a total of rounded
// lines equals the sum of what the lines print.
Value RoundPrinted(const Value& v0, long long decimals) {
    // Int values come back unchanged. For money the step is ten raised to four minus decimals in
    // raw units: with 2 decimals step is 100, raw 12345 gives 12300, raw 12350 gives 12400, and
    // raw -12350 gives -12400. Reals use std::round on the scaled value.
    const Value v = ToNumber(v0);
    if (decimals < 0 || decimals > 4) throw FtfError("ROUND: число знаков после запятой должно быть от 0 до 4");
    if (v.kind() == Value::Kind::Int) return v;
    if (v.kind() == Value::Kind::Money) {
        std::int64_t step = 1;
        for (long long i = decimals; i < 4; ++i) step *= 10;
        const std::int64_t raw = v.AsMoney().Raw();
        std::int64_t q = raw / step, r = raw % step;
        if (2 * (r < 0 ? -r : r) >= step) q += raw < 0 ? -1 : 1;
        return Value(Money::FromRaw(q * step));
    }
    const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
    return Value(static_cast<double>(std::round(Real(v) * scale) / scale));
}

std::string FormatNumberRu(const Value& v0, bool hasDecimals, long long decimals) {
    const Value v = ToNumber(v0);
    if (hasDecimals && (decimals < 0 || decimals > 10))
        throw FtfError("NUM: число знаков после запятой должно быть от 0 до 10");
    // Without a decimals argument money is shown as a Real, trailing zeros dropped, not with two
    // money decimals.
    if (!hasDecimals) return RptDisplayText(v.kind() == Value::Kind::Money ? Value(static_cast<double>(Real(v))) : v);
    // Money with up to four decimals is formatted exactly; anything else goes through FormatNumber
    // inside a ScopedNumberFormat holding the Russian formats.
    if (v.kind() == Value::Kind::Money && decimals <= 4) return FormatMoney(v.AsMoney(), static_cast<int>(decimals), RussianFormats());
    ScopedNumberFormat scope(RussianFormats());
    return FormatNumber(Real(v), static_cast<int>(decimals));
}

OleDate ToDate(const Value& v) {
    switch (v.kind()) {
    // Int and Real are read as a date serial; Blank, Bool, Money and Bytes fail.
    case Value::Kind::Date: return static_cast<OleDate>(v.RawInt());
    case Value::Kind::Int:
    case Value::Kind::Real: return v.AsReal();
    case Value::Kind::Text:
        if (auto d = ParseDateTime(v.RawText())) return *d;
        throw FtfError("текст «" + v.RawText() + "» не является датой");
    default: throw FtfError("значение не является датой");
    }
}

const char* const kMonthsGenitive[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                       "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

std::string FormatDateRu(const Value& v, const std::string& pattern) {
    // Blank and empty text print as nothing instead of failing in ToDate.
    if (v.IsBlank() || (v.kind() == Value::Kind::Text && v.RawText().empty())) return "";
    const OleDate d = ToDate(v);
    // MMMM (in capitals) is the month's name as a date says it: "13 декабря 2026".
    std::string p;
    for (std::size_t i = 0; i < pattern.size();) {
        // Only the capitals MMMM are replaced, scanning left to right, so "MMMMM" becomes the
        // month name followed by "M". The name is wrapped in double quotes before the pattern goes
        // to FormatDatePattern.
        if (pattern.compare(i, 4, "MMMM") == 0) {
            p += '"';
            p += kMonthsGenitive[DecodeDateTime(d).month - 1];
            p += '"';
            i += 4;
        } else {
            p += pattern[i++];
        }
    }
    return FormatDatePattern(p, d);
}

// Passed through ToNumber first, so a text argument such as "2" is accepted.
long long IntArg(const Value& v) { return ToNumber(v).AsInt(); }

}  // namespace

Value EvalRptNode(const TRptExprNode& n, IRptExprContext& cx) {
    // Arguments are evaluated only when asked for, so IF evaluates one branch, AND and OR stop
    // early through && and ||, and an error in a branch not taken never arises.
    auto arg = [&](std::size_t i) { return EvalRptNode(*n.args[i], cx); };
    switch (n.op) {
    case Op::Literal: return n.literal;
    case Op::Var: return cx.Data().Variable(n.name);
    case Op::Builtin: return cx.Builtin(n.name);
    // Negation is 0 minus the value, so -Money stays Money and an Int overflow falls back to Real.
    case Op::Neg: return Arith(Op::Sub, Value(0), arg(0));
    case Op::Not: return Value::FromBool(!RptTruthy(arg(0)));
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div: return Arith(n.op, arg(0), arg(1));
    // Both sides are joined as display text: 1 & "a" gives "1a", and money shows two decimals.
    case Op::Cat: return Value(RptDisplayText(arg(0)) + RptDisplayText(arg(1)));
    case Op::Eq: return Value::FromBool(Compare(arg(0), arg(1)) == 0);
    case Op::Ne: return Value::FromBool(Compare(arg(0), arg(1)) != 0);
    case Op::Lt: return Value::FromBool(Compare(arg(0), arg(1)) < 0);
    case Op::Le: return Value::FromBool(Compare(arg(0), arg(1)) <= 0);
    case Op::Gt: return Value::FromBool(Compare(arg(0), arg(1)) > 0);
    case Op::Ge: return Value::FromBool(Compare(arg(0), arg(1)) >= 0);
    case Op::And: return Value::FromBool(RptTruthy(arg(0)) && RptTruthy(arg(1)));
    case Op::Or: return Value::FromBool(RptTruthy(arg(0)) || RptTruthy(arg(1)));
    case Op::If: return RptTruthy(arg(0)) ? arg(1) : arg(2);
    case Op::Num: return Value(FormatNumberRu(arg(0), n.args.size() > 1, n.args.size() > 1 ? IntArg(arg(1)) : 0));
    case Op::MoneyFmt: {
        // MONEY defaults to 2 decimals and accepts 0 to 4.
        const long long d = n.args.size() > 1 ? IntArg(arg(1)) : 2;
        if (d < 0 || d > 4) throw FtfError("MONEY: число знаков после запятой должно быть от 0 до 4");
        return Value(FormatMoney(AsMoneyExact(ToNumber(arg(0))), static_cast<int>(d), RussianFormats()));
    }
    case Op::DateFmt:
        return Value(FormatDateRu(arg(0), n.args.size() > 1 ? RptDisplayText(arg(1)) : std::string("dd.mm.yyyy")));
    case Op::Round: return RoundPrinted(arg(0), IntArg(arg(1)));
    case Op::Call:
        // The provider gets the argument count and a callback that evaluates argument i on demand;
        // asking past the last one throws.
        return cx.Data().Call(n.name, n.args.size(), [&](std::size_t i) {
            if (i >= n.args.size()) throw FtfError("функция «" + n.name + "»: нет аргумента " + std::to_string(i + 1));
            return arg(i);
        });
    case Op::Agg: return cx.Aggregate(n.aggId);
    }
    // Reached only for an op outside the switch; the result is Blank.
    return Value();
}

bool TRptExpr::Parse(std::string_view text, const TReportData& data, const TRptAggRegistrar& registrar,
                     std::string& error) {
    // On failure root_ is reset so Eval returns Blank, and usesPages_ keeps its earlier value;
    // error is written only on failure.
    try {
        Parser p(text, data, registrar);
        root_ = p.ParseAll();
        usesPages_ = p.usesPages;
        return true;
    } catch (const FtfError& e) {
        error = e.what();
        root_.reset();
        return false;
    }
}

Value TRptExpr::Eval(IRptExprContext& context) const {
    // An expression never parsed, or whose parse failed, evaluates to Blank.
    if (!root_) return Value();
    return EvalRptNode(*root_, context);
}

std::string RptDisplayText(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Blank:
    // Blank and bytes print as empty text; Int prints without thousands separators, Real through
    // ShortReal, and Money always with two decimals in the Russian format.
    case Value::Kind::Bytes: return "";
    case Value::Kind::Text: return v.RawText();
    case Value::Kind::Int: return std::to_string(v.RawInt());
    case Value::Kind::Real: return ShortReal(v.AsReal());
    case Value::Kind::Money: return FormatMoney(v.AsMoney(), 2, RussianFormats());
    case Value::Kind::Date: return FormatOleDate(static_cast<std::int32_t>(v.RawInt()));
    case Value::Kind::Bool: return v.AsBool() ? "Да" : "Нет";
    }
    return "";
}

// The same addition and comparison rules as + and the comparison operators inside expressions.
Value RptAdd(const Value& a, const Value& b) { return Arith(Op::Add, a, b); }

int RptCompare(const Value& a, const Value& b) { return Compare(a, b); }

bool RptTruthy(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Blank: return false;
    case Value::Kind::Text:
    // Any non-empty text is true, including "0"; every other kind is true when its raw integer is
    // non-zero.
    case Value::Kind::Bytes: return !v.RawText().empty();
    case Value::Kind::Real: return v.AsReal() != 0;
    default: return v.RawInt() != 0;
    }
}

}  // namespace ftf
