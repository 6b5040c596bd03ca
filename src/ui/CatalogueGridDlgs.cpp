/*
 * Two modal Qt dialogs over TDM data: one for the price groups and one for the catalogue of
 * articles. Each wraps its model's table in a TableGridModel whose columns come from the model's
 * Columns(), shows it in a TableGridView, and adds a navigator toolbar whose actions call
 * RunNavigator plus an OK/Cancel box. Grid keys go through GridKeyCommands using the system
 * clipboard. OK first ends the cell edit and closes only when the model's Accept succeeds; Cancel
 * discards the cell edit and calls Reject. Each destructor detaches the view before freeing the
 * grid model.
 */
#include "ui/CatalogueGridDlgs.h"

#include <QAction>
#include <algorithm>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/NumberFormat.h"
#include "render/ReportOutput.h"
#include "reports/CatalogueReport.h"
#include "ui/ReportPreview.h"
#include "ui/GuardedSlot.h"
#include "ui/TableGridModel.h"
#include "ui/TableGridView.h"

namespace ftf::ui {

namespace {

// The explicit length passes the whole std::string, without relying on a terminating null.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

std::vector<GridColumn> ColumnsOf(const std::vector<GridField>& fields) {
    std::vector<GridColumn> out;
    // One column per field, in the fields' order.
    for (const GridField& f : fields) out.push_back({f.field, f.title, false});
    return out;
}

GridKeyStroke Stroke(const QKeyEvent* e) {
    GridKeyStroke k;
    // Any other key leaves GridKeyStroke's default key, but the modifiers are still recorded.
    switch (e->key()) {
    case Qt::Key_Insert: k.key = GridKey::Insert; break;
    case Qt::Key_Delete: k.key = GridKey::Delete; break;
    case Qt::Key_C: k.key = GridKey::C; break;
    case Qt::Key_V: k.key = GridKey::V; break;
    case Qt::Key_B: k.key = GridKey::B; break;
    default: break;
    }
    // The flag test converts to bool: true when Ctrl is among the held modifiers.
    k.ctrl = e->modifiers() & Qt::ControlModifier;
    k.shift = e->modifiers() & Qt::ShiftModifier;
    return k;
}

// The grid's keys through the grid commands, with the system clipboard for the cell texts.
bool RunGridKey(GridKeyContext context, const QKeyEvent* e) {
    // The clipboard text is handed over as UTF-8 bytes in a std::string.
    context.clipboardText = [] {
        const QByteArray b = QGuiApplication::clipboard()->text().toUtf8();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    };
    context.setClipboardText = [](const std::string& s) { QGuiApplication::clipboard()->setText(Q(s)); };
    // The result of GridKeyCommands is returned unchanged to the grid's onKey.
    return GridKeyCommands(context, Stroke(e));
}

struct NavItem {
    NavButton button;
    const char* hint;
    QStyle::StandardPixmap icon;
};
// The order of this table is the order of the toolbar, whatever order the caller lists the buttons
// in.
const NavItem kNavItems[] = {
    {NavButton::First, "Первая", QStyle::SP_MediaSkipBackward},
    {NavButton::PriorPage, "Предыдущая страница", QStyle::SP_ArrowUp},
    {NavButton::Prior, "Предыдущая", QStyle::SP_MediaSeekBackward},
    {NavButton::Next, "Следующая", QStyle::SP_MediaSeekForward},
    {NavButton::NextPage, "Следующая страница", QStyle::SP_ArrowDown},
    {NavButton::Last, "Последняя", QStyle::SP_MediaSkipForward},
    {NavButton::Insert, "Вставить запись", QStyle::SP_FileDialogNewFolder},
    {NavButton::Edit, "Редактировать", QStyle::SP_FileDialogContentsView},
    {NavButton::Post, "Записать изменения", QStyle::SP_DialogApplyButton},
    {NavButton::Cancel, "Отменить изменения", QStyle::SP_DialogCancelButton},
    {NavButton::Refresh, "Обновить данные", QStyle::SP_BrowserReload},
};

QToolBar* Navigator(QWidget* owner, TableGridView* grid, Table& table, std::initializer_list<NavButton> buttons) {
    auto* bar = new QToolBar(owner);
    bar->setObjectName(QStringLiteral("Navigator"));
    for (const NavItem& n : kNavItems) {
        // Buttons the caller did not request are skipped.
        if (std::find(buttons.begin(), buttons.end(), n.button) == buttons.end()) continue;
        QAction* a = bar->addAction(owner->style()->standardIcon(n.icon), QString::fromUtf8(n.hint));
        // Object name "Nav" followed by the enum's integer value.
        a->setObjectName(QStringLiteral("Nav%1").arg(static_cast<int>(n.button)));
        const NavButton b = n.button;
        // The table is captured by reference and must outlive the toolbar. Both dialogs pass a
        // table of their own model_ member.
        QObject::connect(a, &QAction::triggered, owner, GuardedSlot([grid, &table, b] {
                             // A cell being typed belongs to the record the button acts on.
                             grid->FinishEditing(b != NavButton::Cancel);
                             // Page size is the number of visible rows, at least 1: a 300-pixel
                             // viewport with 20-pixel rows gives 15. The inner max keeps a zero
                             // row height from dividing by zero.
                             const int page = std::max(1, grid->viewport()->height() / std::max(1, grid->rowHeight(0)));
                             RunNavigator(table, b, page);
                         }));
    }
    return bar;
}

QDialogButtonBox* Buttons(QDialog* dlg) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    // Texts are set explicitly instead of the style's defaults.
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, GuardedSlot([dlg] { dlg->accept(); }));
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, GuardedSlot([dlg] { dlg->reject(); }));
    return box;
}

}  // namespace

// --- price groups ---------------------------------------------------------------------------------------

TPriceGroupDlg::TPriceGroupDlg(TDM& dm, QWidget* parent) : QDialog(parent), model_(dm) {
    setObjectName(QStringLiteral("PriceGroupDlg"));
    setWindowTitle(QStringLiteral("Справочник ценновых групп (скидки)"));
    // The dialog owns the grid model through a unique_ptr; the view only points to it.
    gridModel_ = std::make_unique<TableGridModel>(model_.Groups(), ColumnsOf(PriceGroupModel::Columns()));
    // Each cell value is checked with PriceGroupModel::Validate against the groups table before it
    // is taken.
    gridModel_->SetValidator([this](int f, const Value& v) { PriceGroupModel::Validate(model_.Groups(), f, v); });
    grid_ = new TableGridView;
    grid_->setObjectName(QStringLiteral("PriceGrid"));
    grid_->SetGridModel(gridModel_.get());
    grid_->setColumnWidth(1, 200);
    grid_->onKey = [this](QKeyEvent* e) {
        // The view column is mapped to its field number, so the key commands act on the field
        // under the cursor.
        const int field = gridModel_->FieldOf(grid_->currentIndex().column());
        return RunGridKey(model_.Keys(field), e);
    };

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    // The price groups get no page buttons; the catalogue below gets no Insert.
    pageLayout->addWidget(Navigator(this, grid_, model_.Groups(),
                                    {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                     NavButton::Insert, NavButton::Edit, NavButton::Post, NavButton::Cancel,
                                     NavButton::Refresh}));
    pageLayout->addWidget(grid_);
    pages->addTab(page, QStringLiteral("Группы скидок"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(Buttons(this));
    resize(480, 360);
}

TPriceGroupDlg::~TPriceGroupDlg() {
    // Detached first, so the view holds no pointer to the model while the model is freed.
    grid_->setModel(nullptr);
    gridModel_.reset();
}

void TPriceGroupDlg::accept() {
    grid_->FinishEditing(true);
    // When Accept fails, the dialog stays open.
    if (model_.Accept()) QDialog::accept();
}

void TPriceGroupDlg::reject() {
    // What is typed but not posted goes: the cell editor first, then the record's edit.
    grid_->FinishEditing(false);
    model_.Reject();
    QDialog::reject();
}

// --- catalogue browser -------------------------------------------------------------------------------------

TCatalogDlg::TCatalogDlg(TDM& dm, QWidget* parent) : QDialog(parent), model_(dm) {
    setObjectName(QStringLiteral("CatalogDlg"));
    setWindowTitle(QStringLiteral("Справочник комплектующих"));
    // Each price is in its own article's currency, named in the column beside it: no single
    // currency symbol fits them all.
    CurrentFormats().currencyString.assign(1, ' ');
    gridModel_ = std::make_unique<TableGridModel>(model_.Catalog(), ColumnsOf(CatalogBrowserModel::Columns()));
    grid_ = new TableGridView;
    grid_->setObjectName(QStringLiteral("CatalogGrid"));
    grid_->SetGridModel(gridModel_.get());
    // Every title readable; the name wide enough for the usual article names.
    for (int c = 0; c < gridModel_->columnCount(); ++c)
        grid_->setColumnWidth(c, std::max(70, grid_->horizontalHeader()->sectionSizeHint(c) + 8));
    // Set after the loop, so it overrides the loop's width for column 7.
    grid_->setColumnWidth(7, 260);
    grid_->onKey = [this](QKeyEvent* e) {
        const int field = gridModel_->FieldOf(grid_->currentIndex().column());
        return RunGridKey(model_.Keys(field), e);
    };

    QToolBar* nav = Navigator(this, grid_, model_.Catalog(),
                              {NavButton::First, NavButton::PriorPage, NavButton::Prior, NavButton::Next,
                               NavButton::NextPage, NavButton::Last, NavButton::Edit, NavButton::Post,
                               NavButton::Cancel, NavButton::Refresh});
    auto* print = new QPushButton(QStringLiteral("&Печать"));
    print->setObjectName(QStringLiteral("PrintBtn"));
    print->setToolTip(QStringLiteral("Просмотр и печать справочника в показанном порядке"));
    connect(print, &QPushButton::clicked, this, GuardedSlot([this] {
        // The typed cell is posted first, so the report includes it. When PrepareToPrint refuses,
        // nothing is shown.
        grid_->FinishEditing(true);
        if (!model_.PrepareToPrint()) return;
        // The preview is a temporary run modally; it is destroyed when exec returns.
        TReportPreview(RunCatalogueReport(model_.Catalog(), ReportTextMetrics()), 1, this).exec();
    }));
    nav->addWidget(print);
    print_ = print;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nav);
    layout->addWidget(grid_);
    layout->addWidget(Buttons(this));
}

TCatalogDlg::~TCatalogDlg() {
    grid_->setModel(nullptr);
    gridModel_.reset();
}

void TCatalogDlg::accept() {
    grid_->FinishEditing(true);
    if (model_.Accept()) QDialog::accept();
}

void TCatalogDlg::reject() {
    grid_->FinishEditing(false);
    model_.Reject();
    QDialog::reject();
}

void RunPriceGroupDialog(QWidget* parent, TDM& dm) {
    // A stack dialog: exec blocks until it closes, and the destructor runs on return.
    TPriceGroupDlg dlg(dm, parent);
    dlg.exec();
}

void RunCatalogDialog(QWidget* parent, TDM& dm, const QRect& area) {
    TCatalogDlg dlg(dm, parent);
    // PlaceIn gives an offset and a size for the area's dimensions; the offset is added to the
    // area's origin.
    const CatalogBrowserModel::Placement p = CatalogBrowserModel::PlaceIn(area.width(), area.height());
    dlg.setGeometry(area.x() + p.x, area.y() + p.y, p.width, p.height);
    dlg.exec();
}

}  // namespace ftf::ui
