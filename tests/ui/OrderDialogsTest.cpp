// The order window's dialogs offscreen: their first focus, the tab order in reading order, OK as
// the default button, and the places where Enter is no OK (the rate list and its editor, the
// notes); refused input keeps the dialog open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include "../app/OrderWindowFixture.h"
#include "UiFixture.h"
#include "app/OrderProperties.h"
#include "app/PositionProperties.h"
#include "ui/OrderPropDlg.h"
#include "ui/PosPropDlg.h"

namespace ftf::test {
namespace {

using Kind = PromptCall::Kind;
using Texts = std::vector<std::string>;

class OrderDialogsTest : public OrderWindowTest {
protected:
    void SetUp() override {
        EnsureApplication();
        OrderWindowTest::SetUp();
        order.OrderNo = "5001";
        order.FurnSys = "1100";
        order.CurrencyRates = {{1, 1.0f}, {2, 95.5f}};
        order.CurrencyId = 2;
        order.NDSTax = 20;
    }
    static void Show(QDialog& d) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::setActiveWindow(&d);
    }
    // Types text that may hold any character, one key event per character.
    static void Type(QWidget* w, const QString& text) {
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The names of the widgets Tab visits from the focused one, `count` steps.
    static Texts TabWalk(QDialog& d, int count) {
        Texts out{QApplication::focusWidget()->objectName().toStdString()};
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            out.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
        (void)d;
        return out;
    }
    TftfOrder order;
};

TEST_F(OrderDialogsTest, OrderPropertiesStartAtTheNumberAndTabInReadingOrder) {
    OrderPropModel model(dm, order);
    ui::TOrderPropDlg d(model);
    Show(d);
    EXPECT_TRUE(d.OkButton()->isDefault());
    EXPECT_EQ(d.Pages()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), d.TextEdit(OrderText::OrderNo));
    // Tab walks the date's day, month and year before it leaves the field.
    EXPECT_EQ(TabWalk(d, 13), (Texts{"OrderNoEdit", "NextNoBut", "RegDateCheck", "RegDateEdit", "RegDateEdit",
                                     "RegDateEdit", "AltOrderNoEdit",
                                     "CustomerEdit", "ObjectNameEdit", "AddressEdit", "PhonesEdit", "RemEdit", "OkBut",
                                     "CancelBut"}));
    // Ctrl+Tab turns to the next page from any field, a drop-down list too, onto its first field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.Pages()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), d.LookupCombo(OrderLookup::ProfSys));
    QTest::keyClick(d.LookupCombo(OrderLookup::ProfSys), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.Pages()->currentIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.Pages()->currentIndex(), 1);
    EXPECT_EQ(TabWalk(d, 3), (Texts{"ProfSysEdit", "InnerProfColorEdit", "OuterProfColorEdit", "FurnSysEdit"}));
    d.Pages()->setCurrentIndex(2);
    d.CurrencyCombo()->setFocus();
    EXPECT_EQ(TabWalk(d, 4), (Texts{"CurrencyCombo", "ListView", "CurrencyBut", "NDSTaxEdit", "OkBut"}));
}

TEST_F(OrderDialogsTest, EnterIsOkOnTheRequisitesAndStaysOpenWhileTheNumberIsRefused) {
    OrderPropModel model(dm, order);
    ui::TOrderPropDlg d(model);
    Show(d);
    QLineEdit* no = d.TextEdit(OrderText::OrderNo);
    no->selectAll();
    QTest::keyClick(no, Qt::Key_Delete);
    QTest::keyClicks(no, "   ");
    QTest::keyClick(no, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompter.Texts(Kind::Warning), Texts{"Не указан номер заказа!"});
    EXPECT_EQ(QApplication::focusWidget(), no);
    // Text the code page cannot hold is refused as it is typed.
    QLineEdit* customer = d.TextEdit(OrderText::Customer);
    customer->setFocus();
    Type(customer, QStringLiteral("Ана"));
    QTest::sendKeyEvent(QTest::Click, customer, Qt::Key_unknown, QStringLiteral("😀"), Qt::NoModifier);
    Type(customer, QStringLiteral("✓"));
    EXPECT_EQ(customer->text().toStdString(), "Ана");
    EXPECT_EQ(prompter.Texts(Kind::Warning).size(), 3u);

    no->setFocus();
    QTest::keyClicks(no, "77");
    QTest::keyClick(no, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(model.Text(OrderText::OrderNo), "   77");
    EXPECT_EQ(model.Text(OrderText::Customer), "Ана");
}

TEST_F(OrderDialogsTest, EnterInTheRateListEditsAndEscapeClosesOnlyTheEditor) {
    OrderPropModel model(dm, order);
    ui::TOrderPropDlg d(model);
    Show(d);
    d.Pages()->setCurrentIndex(2);
    QTableWidget* rates = d.RateList();
    rates->setFocus();
    rates->setCurrentCell(1, 0);
    QTest::keyClick(rates, Qt::Key_Return);
    ASSERT_TRUE(d.isVisible());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, rates);
    ASSERT_TRUE(rates->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(model.Rates().RateText(1), "95,5000");

    QTest::keyClick(rates, Qt::Key_Return);
    editor = QApplication::focusWidget();
    ASSERT_TRUE(rates->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "0");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(model.Rates().RateText(1), "95,5000");  // a rate of 0 cannot price anything
    EXPECT_EQ(prompter.Texts(Kind::Warning), Texts{kRateRefused});

    QTest::keyClick(rates, Qt::Key_Return);
    editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "96,25");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20);  // the editor commits once the key is through
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(model.Rates().RateText(1), "96,2500");
    EXPECT_EQ(rates->item(1, 1)->text().toStdString(), "96,2500");

    // Enter in the notes starts a new line.
    d.Pages()->setCurrentIndex(3);
    d.Memo()->setFocus();
    Type(d.Memo(), QStringLiteral("раз"));
    QTest::keyClick(d.Memo(), Qt::Key_Return);
    Type(d.Memo(), QStringLiteral("два"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(model.Notes, (Texts{"раз", "два"}));
    // A character the order file cannot hold is refused: the notes and the memo keep their lines.
    const std::size_t warnings = prompter.Texts(Kind::Warning).size();
    Type(d.Memo(), QStringLiteral("中"));
    EXPECT_EQ(model.Notes, (Texts{"раз", "два"}));
    EXPECT_EQ(d.Memo()->toPlainText(), QStringLiteral("раз\nдва"));
    EXPECT_EQ(prompter.Texts(Kind::Warning).size(), warnings + 1);
    Type(d.Memo(), QStringLiteral("!"));  // typing goes on at the end
    EXPECT_EQ(model.Notes, (Texts{"раз", "два!"}));

    // A refused VAT rate keeps the dialog open.
    d.Pages()->setCurrentIndex(2);
    d.NDSTaxEdit()->setFocus();
    d.NDSTaxEdit()->selectAll();
    QTest::keyClicks(d.NDSTaxEdit(), "120");
    QTest::keyClick(d.NDSTaxEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FLOAT_EQ(model.NDSTax, 20);
    EXPECT_EQ(prompter.Texts(Kind::Warning).back(), kNDSTaxRefused);
}

TEST_F(OrderDialogsTest, PositionDialogStartsAtTheNumberTabsInReadingOrderAndRefusesBadSizes) {
    PositionPropModel model(order, setup.get());
    ui::TSimplePosPropDlg d(model);
    Show(d);
    EXPECT_TRUE(d.OkButton()->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), d.PosNoEdit());
    // X, Y and R of the standard figure are disabled and skipped.
    EXPECT_EQ(TabWalk(d, 8), (Texts{"PosNoEdit", "NumEdit", "NameEdit", "ObjTypeCombo", "FigScroll", "WidthEdit",
                                    "HeightEdit", "OkBut", "CancelBut"}));

    d.FigScroll()->setValue(1);
    EXPECT_EQ(d.NameEdit()->text().toStdString(), "Окно: Комплект штульповый");
    QLineEdit* width = d.SizeEdit(PositionSize::Width);
    EXPECT_TRUE(d.SizeEdit(PositionSize::X)->isEnabled());
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "1300");
    EXPECT_EQ(d.SizeEdit(PositionSize::X)->text().toStdString(), "650");
    EXPECT_EQ(d.SizeEdit(PositionSize::Y)->text().toStdString(), "650");
    QLineEdit* x = d.SizeEdit(PositionSize::X);
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, "500");
    EXPECT_EQ(d.SizeEdit(PositionSize::Y)->text().toStdString(), "800");

    d.SizeEdit(PositionSize::Height)->setFocus();
    d.SizeEdit(PositionSize::Height)->selectAll();
    QTest::keyClicks(d.SizeEdit(PositionSize::Height), "0");
    QTest::keyClick(d.SizeEdit(PositionSize::Height), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompter.Texts(Kind::Warning), Texts{"Размеры B и H должны быть больше нуля!"});

    d.SizeEdit(PositionSize::Height)->selectAll();
    QTest::keyClicks(d.SizeEdit(PositionSize::Height), "1400");
    EXPECT_EQ(d.SizeEdit(PositionSize::Height)->text().toStdString(), "1400");
    QTest::keyClick(d.SizeEdit(PositionSize::Height), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace ftf::test
