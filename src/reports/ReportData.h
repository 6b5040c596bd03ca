#pragma once
// What a report template may ask of the program: named record sources that its data bands walk,
// named variables, functions, and the sash sketch of the current position. The template engine
// knows nothing of orders; the report data provider answers for a document.
//
// Names are compared without regard to letter case. The Knows* questions do not depend on the
// document or the cursors, so that a template can be checked when it loads: a misspelt name is
// refused then and never prints as an empty field.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Value.h"
#include "model/Canvas.h"

namespace ftf {

class TReportData {
public:
    virtual ~TReportData() = default;

    /// True for the name of a record source ("frdOrderPosSpec", ...).
    virtual bool KnowsSource(std::string_view name) const = 0;
    /// Moves the source to its first record (a nested source starts over under the current
    /// record of its master).
    virtual void First(std::string_view source) = 0;
    virtual void Next(std::string_view source) = 0;
    /// True when the source has no current record.
    virtual bool Eof(std::string_view source) = 0;

    /// True for a variable name this provider may answer.
    virtual bool KnowsVariable(std::string_view name) const = 0;
    /// The variable's value for the current document and cursors; a blank value when its group
    /// has nothing to say now (no current set, ...). Throws FtfError for a failed lookup that the
    /// report must not print over (an article missing from the catalogue).
    virtual Value Variable(std::string_view name) = 0;

    /// Evaluates one argument expression of a function call; thrown errors are the expression's.
    using ArgumentEvaluator = std::function<Value(std::size_t index)>;

    /// True for a function name this provider may answer, with how many arguments it takes.
    virtual bool KnowsFunction(std::string_view name, std::size_t& minArgs, std::size_t& maxArgs) const = 0;
    /// Calls the function; it evaluates the arguments it uses through `argument` (0-based, fewer
    /// than `count`). Throws FtfError when the report must stop (a material list that cannot be
    /// built completely).
    virtual Value Call(std::string_view name, std::size_t count, const ArgumentEvaluator& argument) = 0;

    /// Draws the current position into `rect` of `canvas` (the sash sketch object); false when
    /// there is no current position and nothing was drawn.
    virtual bool DrawSketch(TCanvas& canvas, const TRect& rect) = 0;

    /// A picture file for a picture object that asks for one by name ("LogoPicture" asks for the
    /// firm's logo); empty when there is none and the template's own picture stays.
    virtual std::string PictureFile(std::string_view objectName) = 0;
};

}  // namespace ftf
