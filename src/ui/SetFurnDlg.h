#pragma once
// The fittings set dialog ("Фурнитура") and its pickers: thin Qt views over SetFurnModel and the
// picker models. Every user action calls the model and the dialog redraws from it.

#include <optional>
#include <string>

#include "app/SetFurnModel.h"

class QWidget;

namespace ftf {
class TDM;
class TftfConstruction;
}  // namespace ftf

namespace ftf::ui {

/// Runs the dialog on a position of an order. True when it closed with OK (the position's sets
/// are calculated and priced); on Cancel the position is as it was. Errors are shown, never
/// thrown.
bool RunSetFurnDialog(QWidget* parent, TDM& dm, TftfConstruction& position);

/// The same on a model built by the caller (tests drive the dialog through it).
bool RunSetFurnDialog(QWidget* parent, TDM& dm, SetFurnModel& model);

/// The complect picker over FrnComp; the chosen complect's ID, nothing on Cancel.
std::optional<std::string> PickComplect(QWidget* parent, TDM& dm);
/// The article picker over Catalog; the chosen article's ID, nothing on Cancel.
std::optional<std::string> PickArticle(QWidget* parent, TDM& dm);
/// The item editor "Изменить" on the values; true and the edited values on OK.
bool EditFurnItem(QWidget* parent, TDM& dm, TFurnItemValues& values);

}  // namespace ftf::ui
