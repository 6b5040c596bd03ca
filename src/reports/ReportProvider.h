#pragma once
// The report data provider: what a template reads of an order or a selection. It serves one
// report at a time: SetReportData names the document, the engine walks the record sources and
// asks for variables and functions, ReleaseReportData forgets the document and frees what the
// run built (the material list, the orders loaded for selection entries).
//
// Record sources and their nesting:
//
//   frdOrderPosSpec       ticked positions of the order
//   frdSelPosSpec         ticked entries of the selection (each with its position, when found)
//     frdFrameFurnCompSpec  fittings sets of the current position's sashes; a sash without a
//                           set is skipped, so a second sash's set prints after an empty first
//       frdFurnCompItemSpec   items of the current set
//   frdOrderMatList       lines of the material list built by _INIT_ORDERMATLIST/_INIT_SELMATLIST
//
// A selection report loads each order file once per run: the orders are kept by their stored
// reference until ReleaseReportData, so a position stays valid while the engine prints it.
//
// Errors the report must not print over are thrown as FtfError: an article missing from the
// catalogue where its name or unit is asked for, a material list that cannot be built whole, an
// amount in words whose argument fails.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/MatList.h"
#include "reports/ReportData.h"

namespace ftf {

class TDM;
class TftfSetup;
class TftfOrder;
class TftfOrderSelection;
class TftfOrderSelectionItem;
class TftfConstruction;
class TftfFurnComp;
struct AppPathsRecord;

class TDM_Report final : public TReportData {
public:
    /// `dm` and `setup` are not owned and must outlive the provider. The configuration's name and
    /// catalogue folder (where the logo lies) are copied from `paths`.
    TDM_Report(TDM& dm, const TftfSetup& setup, const AppPathsRecord& paths);
    ~TDM_Report() override;
    TDM_Report(const TDM_Report&) = delete;
    TDM_Report& operator=(const TDM_Report&) = delete;

    /// The document of the next run (not owned); clears the other kind and every cursor.
    void SetReportData(TftfOrder* order);
    void SetReportData(TftfOrderSelection* selection);
    /// Forgets the document and frees the material list and the loaded orders.
    void ReleaseReportData();

    bool KnowsSource(std::string_view name) const override;
    void First(std::string_view source) override;
    void Next(std::string_view source) override;
    bool Eof(std::string_view source) override;

    bool KnowsVariable(std::string_view name) const override;
    Value Variable(std::string_view name) override;

    bool KnowsFunction(std::string_view name, std::size_t& minArgs, std::size_t& maxArgs) const override;
    Value Call(std::string_view name, std::size_t count, const ArgumentEvaluator& argument) override;

    /// The current position with its overall and side dimension chains, fitted into `rect`.
    bool DrawSketch(TCanvas& canvas, const TRect& rect) override;
    /// "LogoPicture": the firm's logo (the setting Report/Logo, below the catalogue folder) when
    /// the file exists; "" otherwise and for every other object.
    std::string PictureFile(std::string_view objectName) override;

    /// How many order files the current run has read (each at most once).
    std::size_t LoadedOrderCount() const { return loaded_.size(); }

private:
    enum class Source { OrderPos, SelPos, FurnComp, FurnItem, MatList, None };
    static Source SourceOf(std::string_view name);

    void ClearCursors();
    void SelectPosition(int index);
    void SelectItem(int index);
    void ResetSets();
    TftfOrder* LoadedOrder(const TftfOrderSelectionItem& item);
    TftfConstruction* ItemPosition(const TftfOrderSelectionItem& item);
    std::string SelectionOrderList();

    bool OrderVariable(const std::string& name, Value& out);
    bool PositionVariable(const std::string& name, const TftfConstruction& position, Value& out);
    bool SelectionVariable(const std::string& name, Value& out);
    bool MatLineVariable(const std::string& name, Value& out);
    bool SetVariable(const std::string& name, Value& out);
    bool SetItemVariable(const std::string& name, Value& out);
    std::string PropertyList(const TftfFurnComp& set, bool all);

    void InitMatList(const std::string& name, const std::string& sortMode);
    Value MoneyInWords(Money amount);
    Value CatalogFieldList(const std::string& codes, const std::string& fields, std::string separator);
    Value SysPropFieldList(const std::string& numbers, const std::string& fields, std::string separator);
    std::string LogoFile() const;

    TDM& dm_;
    const TftfSetup& setup_;
    std::string configName_;
    std::string catalogDir_;

    TftfOrder* order_ = nullptr;
    TftfOrderSelection* selection_ = nullptr;
    int posIndex_ = -1;   // order position or selection entry
    TftfConstruction* position_ = nullptr;
    TftfOrderSelectionItem* item_ = nullptr;
    std::vector<TftfFurnComp*> sets_;  // the current position's sets, absent ones left out
    std::size_t setCursor_ = 0;
    TftfFurnComp* set_ = nullptr;
    int setItemIndex_ = 0;
    std::unique_ptr<TftfMatList> matList_;
    int matIndex_ = 0;
    std::map<std::string, std::unique_ptr<TftfOrder>> loaded_;  // by stored reference; null: unreadable
};

}  // namespace ftf
