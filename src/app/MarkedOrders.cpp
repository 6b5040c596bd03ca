/*
 * Copies the register's marked records into a list, in marking order, each with its number and
 * order file. The table's marks are always cleared and its position restored at the end.
 */
#include "app/MarkedOrders.h"

#include "catalogue/Table.h"
#include "documents/Register.h"

namespace ftf {

std::vector<MarkedOrder> TakeMarkedOrders(OrderRegister& reg) {
    std::vector<MarkedOrder> out;
    Table& t = reg.Records();
    if (!t.IsOpen()) return out;
    const std::vector<Bookmark> marks = t.Marks();
    if (marks.empty()) return out;
    const Bookmark here = t.GetBookmark();
    t.DisableControls();
    // This guard's destructor runs on every exit after controls are disabled, including a throw
    // from AsText. It clears the marks, returns to the saved bookmark and re-enables controls.
    // `here` is declared before the guard, so it outlives it.
    struct Resume {
        Table& t;
        const Bookmark& here;
        ~Resume() {
            t.ClearMarks();
            t.GotoBookmark(here);
            t.EnableControls();
        }
    } resume{t, here};
    for (const Bookmark& mark : marks) {
        if (!t.GotoBookmark(mark)) continue;  // deleted since it was marked
        out.push_back({t.AsText("No"), reg.CurrentOrderFile()});
    }
    return out;
}

}  // namespace ftf
