#pragma once
// The models of the two catalogue grid dialogs: the price groups ("Справочник ценновых групп
// (скидки)") and the catalogue browser ("Справочник комплектующих", developer mode). Each opens
// its own dataset over the catalogue's shared rows (no dialog moves or filters a shared dataset),
// names its grid's columns, and gives the grid's keyboard commands their callbacks. Edits are
// written through to the catalogue as the grid posts them.

#include <string>
#include <vector>

#include "app/GridKeys.h"
#include "catalogue/Table.h"

namespace ftf {

class TDM;

/// A column of a catalogue grid: field and title.
struct GridField {
    std::string field;
    std::string title;
};

class PriceGroupModel {
public:
    /// The message for a discount of -100 % or less.
    static constexpr const char* kReduceTooLow = "Скидка, % должна быть больше -100";

    explicit PriceGroupModel(TDM& dm);
    ~PriceGroupModel();
    PriceGroupModel(const PriceGroupModel&) = delete;
    PriceGroupModel& operator=(const PriceGroupModel&) = delete;

    Table& Groups() { return groups_; }
    /// "Код группы", "Наименование", "Скидка, %".
    static std::vector<GridField> Columns();

    /// Ctrl+C: the current group (or the marked ones) into the record clipboard.
    void Copy();
    /// Ctrl+V: a copy of the clipboard's group inserted and left open for the user to complete;
    /// it takes the next free group code, never the copied one.
    void Paste();
    /// Throws FtfError with the message when the value cannot go into the field.
    static void Validate(const Table& table, int field, const Value& value);
    /// The grid's keyboard commands for the grid's current field.
    GridKeyContext Keys(int currentField);

    /// OK: a pending edit is checked and posted; false (the dialog stays) when it is refused.
    bool Accept();
    /// Cancel: a pending edit is dropped; what was posted stays.
    void Reject();

private:
    Table groups_;
};

class CatalogBrowserModel {
public:
    /// The question before a record is deleted.
    static constexpr const char* kDeleteQuestion = "Удалить запись?";

    explicit CatalogBrowserModel(TDM& dm);
    ~CatalogBrowserModel();
    CatalogBrowserModel(const CatalogBrowserModel&) = delete;
    CatalogBrowserModel& operator=(const CatalogBrowserModel&) = delete;

    Table& Catalog() { return catalog_; }
    static std::vector<GridField> Columns();
    /// The grid asks before each delete; Ctrl+C and Ctrl+V have no record commands here.
    GridKeyContext Keys(int currentField);
    /// The dialog's place: the main window's client area less 100 in both directions, 50 from
    /// its top left corner.
    struct Placement {
        int x, y, width, height;
    };
    static Placement PlaceIn(int clientWidth, int clientHeight);
    /// Before the listing is printed an edited record is posted, so that it prints as shown;
    /// false when it could not be posted (the message was shown) and nothing is printed.
    bool PrepareToPrint();

    bool Accept();
    void Reject();

private:
    Table catalog_;
};

}  // namespace ftf
