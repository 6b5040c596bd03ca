#pragma once
// Expressions of report templates: the `[...]` parts of a text object, print conditions and
// initialisation calls.
//
//   literals     12   12.5   "text"   'text'   TRUE   FALSE
//   names        a provider variable (_ORDER_NO), or PAGE, PAGES, LINE, TODAY
//   operators    + - * /   = <> < <= > >=   AND OR NOT   & (joins texts)   ( )
//   functions    IF(c, a, b)  NUM(x[, d])  MONEY(x[, d])  DATE(x[, pattern])  ROUND(x, d)
//                SUM(x[, "band"])  COUNT(["band"])  MIN(x[, "band"])  MAX(x[, "band"])
//                and every function the provider knows (_MONEYBYWORD_RUS(...))
//
// Names and keywords are compared without regard to letter case. Every name is checked when the
// expression is parsed, so a misspelt one is refused then. Money stays exact: sums and
// differences of amounts are exact, products and quotients round ties-to-even to ten-thousandths.
// Expressions reach nothing but the provider: no files, no environment.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Value.h"
#include "reports/ReportData.h"

namespace ftf {

/// What an aggregate function computes.
enum class TRptAggKind { Sum, Count, Min, Max };

struct TRptExprNode;

/// Values an expression asks of whoever evaluates it.
class IRptExprContext {
public:
    virtual ~IRptExprContext() = default;
    virtual TReportData& Data() = 0;
    /// PAGE, PAGES, LINE (the row number of the innermost data band printing), TODAY.
    virtual Value Builtin(std::string_view upperName) = 0;
    /// The current value of the aggregate registered under `id`.
    virtual Value Aggregate(std::size_t id) = 0;
};

/// Hands out ids for aggregates while parsing; the reader binds them to their data bands.
/// `band` is the band name given as the last argument, empty when none was.
using TRptAggRegistrar = std::function<std::size_t(TRptAggKind kind, std::shared_ptr<const TRptExprNode> arg,
                                                   const std::string& band)>;

class TRptExpr {
public:
    TRptExpr() = default;
    /// Parses `text`. Returns false and sets `error` (Russian) when the text is no valid
    /// expression or names something neither the built-ins nor `data` know. `registrar` may be
    /// empty: aggregates are then refused.
    bool Parse(std::string_view text, const TReportData& data, const TRptAggRegistrar& registrar,
               std::string& error);

    /// Evaluates; throws FtfError for a failed operation (text in arithmetic, a division by zero,
    /// the provider's own failures).
    Value Eval(IRptExprContext& context) const;
    /// The node itself, for aggregates that keep their argument.
    std::shared_ptr<const TRptExprNode> Root() const { return root_; }
    bool Empty() const { return !root_; }
    /// True when PAGE or PAGES occurs.
    bool UsesPageNumbers() const { return usesPages_; }

private:
    std::shared_ptr<const TRptExprNode> root_;
    bool usesPages_ = false;
};

/// Evaluates a parsed node (an aggregate's argument).
Value EvalRptNode(const TRptExprNode& node, IRptExprContext& context);

/// The text a value prints as: numbers in the Russian way ("1234,5"), money with two decimals
/// and thousands groups ("1 234,50"), dates "dd.mm.yyyy", logicals "Да"/"Нет", blank "".
std::string RptDisplayText(const Value& v);
/// True for a logical true, a non-zero number, a non-empty text.
bool RptTruthy(const Value& v);
/// a + b by the expressions' rules (exact for money); throws FtfError for a text that is no number.
Value RptAdd(const Value& a, const Value& b);
/// Negative, zero or positive as a is less than, equal to or greater than b (numbers by value,
/// texts byte by byte).
int RptCompare(const Value& a, const Value& b);

}  // namespace ftf
