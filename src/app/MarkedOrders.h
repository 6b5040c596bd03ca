#pragma once
// The register's marked records as a selection takes them: each record's number and the native
// path of its order file, in marking order. A selection made from the register keeps this list
// from the moment it is made, so the register window may close (or its marks change) before the
// selection's requisites dialog has ended and the orders are added.

#include <string>
#include <vector>

namespace ftf {

class OrderRegister;

struct MarkedOrder {
    std::string no;    ///< the record's "No"
    std::string file;  ///< its "OrderFile" resolved against the orders folder ("" when none)
    bool operator==(const MarkedOrder&) const = default;
};

/// The marked records of the register in marking order, their marks released and the mark list
/// emptied; the current record stays where it was. Empty when the table is closed or nothing is
/// marked; a record deleted since it was marked is skipped.
std::vector<MarkedOrder> TakeMarkedOrders(OrderRegister& reg);

}  // namespace ftf
