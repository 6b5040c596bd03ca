/*
 * Tests loading, saving and editing of whole orders, using order images built by the document
 * fixtures and written to a temporary folder. Loading goes through the stamp check: a current
 * stamp reads silently. An older stamp asks one question before the rest is read and converted. A
 * newer or unreadable stamp, or a file that is not an order, ends the load with one prompt. Saving
 * must reproduce the fixture bytes exactly and must leave the old file in place when it fails. The
 * remaining tests cover position totals with VAT, iteration over ticked positions, search,
 * sorting, deletion and merging of material lists.
 */
#include "documents/Order.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "../common/TempDir.h"
#include "DocFixtures.h"
#include "common/Error.h"
#include "common/ScriptedPrompter.h"

using namespace ftf;
using namespace ftf::test;
using Kind = PromptCall::Kind;

namespace {

// The conversion question, with %s standing for the stamp that was read from the file.
const char* kConvert =
    "Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: %s\r\nТекущая версия: 26.12.2019";

std::string ConvertQuestion(const std::string& stamp) {
    std::string q = kConvert;
    // Only the first %s is replaced, giving the exact text the prompter must have recorded.
    return q.replace(q.find("%s"), 2, stamp);
}

// Gives each test its own temporary folder and a scripted prompter. The guard is declared after
// the prompter, so it is built after it and destroyed before it.
class OrderFiles : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return (dir.Path() / name).string(); }
    // Writes the fixture image under the given name and returns the full path for the load call.
    std::string Put(const std::string& name, const Img& img) const {
        WriteBytes(File(name), img.bytes);
        return File(name);
    }
    TempDir dir;
    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
};

}  // namespace

TEST(Order, NewOrderDefaults) {
    // Taken before construction, so the new order's first timestamp cannot be earlier than this
    // value.
    const OleDate before = Now();
    TftfOrder order;
    EXPECT_EQ(order.Signature, "Fentorn Furniture Order File");
    EXPECT_EQ(order.Version, "26.12.2019");
    EXPECT_TRUE(order.RegDateSet);
    EXPECT_EQ(order.RegDate, Today());
    EXPECT_GE(order.TimeStamp1, before);
    EXPECT_EQ(order.Count(), 0);
    EXPECT_EQ(order.FirstChecked(), nullptr);
}

TEST(Order, EmptyOrderImageEndsWithCountsIdAndNotes) {
    TftfOrder order;
    order.TimeStamp1 = 43825.5;
    order.TimeStamp2 = 43826.25;
    order.RegDate = 43825;
    order.CurrencyId = 4;
    order.Notes = {"x"};
    OrderData d;
    d.currencyId = 4;
    d.notes = "x\r\n";
    // The empty order must match the fixture image of the same data byte for byte.
    EXPECT_EQ(Written(order), OrderImage(d).bytes);
    // The tail: currency count 0, the currency id, the notes, position count 0.
    Img tail;
    tail.I(0).I(4).T("x\r\n").I(0);
    const auto bytes = Written(order);
    // Reverse iterators compare the tail bytes against the end of the image.
    EXPECT_TRUE(std::equal(tail.bytes.rbegin(), tail.bytes.rend(), bytes.rbegin()));
}

TEST_F(OrderFiles, CurrentFileLoadsWithoutQuestionsAndResavesByteExact) {
    const OrderData d = RichOrder("26.12.2019");
    const std::string file = Put("a.ffo370", OrderImage(d));
    TftfOrder order;
    // Set to true first, so the check below proves the load cleared it.
    bool converted = true;
    ASSERT_TRUE(order.LoadFromFile(file, converted));
    EXPECT_FALSE(converted);
    // A file with the current stamp raises no question and no message.
    EXPECT_TRUE(prompter.Calls().empty());

    EXPECT_EQ(order.Reserved1, 7);
    EXPECT_EQ(order.Reserved3, 123456);
    EXPECT_EQ(order.TimeStamp2, 43826.25);
    EXPECT_EQ(order.OrderNo, "З-17/2019");
    EXPECT_EQ(order.Remark, "срочно");
    EXPECT_EQ(order.Handle, "HANDLE-1");
    EXPECT_EQ(order.InnerProfColor, "WHITE");
    EXPECT_EQ(order.FalzType, 11);
    EXPECT_EQ(order.OpenType, 14);
    EXPECT_EQ(order.PriceGroupNo, 3);
    EXPECT_FLOAT_EQ(order.NDSTax, 20);
    EXPECT_TRUE(order.GetTotalNDS);
    ASSERT_EQ(order.CurrencyCount(), 2);
    EXPECT_EQ(order.CurrencyRate(1).Rate, 0.0125f);
    EXPECT_EQ(order.Notes, (std::vector<std::string>{"первая строка", "вторая"}));
    ASSERT_EQ(order.Count(), 2);
    const TftfConstruction& p = order.Positions(0);
    EXPECT_EQ(p.PosName, "Окно кухня");
    ASSERT_TRUE(p.Sash1->FurnComp);
    EXPECT_EQ(p.Sash1->FurnComp->Item(0).History, "история");
    EXPECT_EQ(p.Sash1->Dornmass, 15);
    EXPECT_EQ(p.Sash1->Materials.size(), 2u);
    // A loaded position can find its owning order.
    EXPECT_EQ(TftfOrder::OfPosition(p), &order);

    ASSERT_TRUE(order.SaveToFile(file));
    const auto expected = OrderImage(d).bytes;
    const auto actual = ReadBytes(file);
    // FirstDifference reports where the two images part, which keeps a failure readable.
    EXPECT_EQ(actual, expected) << FirstDifference(actual, expected);
}

TEST_F(OrderFiles, OddReservedRecordsAreCarriedThrough) {
    // A reserved integer stored as a byte record comes back as the same record.
    Img img;
    img.T("sig").T("26.12.2019").Y(9).I(0);
    Date(img, 1);
    Date(img, 2);
    img.Rec(3, 0xFFFFFFFF, 4);
    for (int i = 0; i < 7; ++i) img.T("");
    Date(img, 3);
    img.B(true);
    for (int i = 0; i < 6; ++i) img.T("");
    img.I(0).I(0).I(0).I(0).I(0).R(0).B(false).B(false).I(0).I(0).T("").I(0);
    TSpecStream s = img.Stream();
    TftfOrder order;
    bool converted = false;
    ASSERT_TRUE(order.LoadFromStream(s, converted));
    EXPECT_EQ(order.Reserved1, 9);
    EXPECT_EQ(order.Reserved3, -1);
    EXPECT_EQ(order.Signature, "sig");
    // Comparing the whole written image shows that the odd record is written back with its own
    // type, and not only with its value.
    EXPECT_EQ(Written(order), img.bytes);
}

// Every older stamp asks the conversion question; on OK the whole order is read and saving writes
// the current layout; the stamps compare by the stamp formula, not the calendar.
TEST_F(OrderFiles, OlderStampsConvertAndResaveInTheCurrentLayout) {
    // 01.01.2020 counts as older: by the stamp formula it is 737332, below 737333 for 26.12.2019.
    for (std::string stamp : {"23.07.2019", "03.03.2019", "06.10.2015", "10.12.2009", "05.05.2005",
                              "01.01.2020"}) {
        SCOPED_TRACE(stamp);
        prompter.ClearCalls();
        const OrderData d = RichOrder(stamp);
        const std::string file = Put("old.ffo370", OrderImage(d));
        TftfOrder order;
        // The preset 77 must survive a load from a file stamped before 10.12.2009.
        order.FalzType = 77;  // a file before 10.12.2009 leaves the four codes as they were
        prompter.AnswerOk(true);
        bool converted = false;
        ASSERT_TRUE(order.LoadFromFile(file, converted));
        EXPECT_TRUE(converted);
        // Exactly one prompt, the conversion question, is shown before the body is read.
        ASSERT_EQ(prompter.Calls().size(), 1u);
        EXPECT_EQ(prompter.Calls()[0].kind, Kind::OkCancel);
        EXPECT_EQ(prompter.Calls()[0].text, ConvertQuestion(stamp));
        EXPECT_EQ(prompter.Calls()[0].questionKind, QuestionKind::Reading);
        const bool legacy = VersionBefore(stamp, "10.12.2009");
        EXPECT_EQ(order.FalzType, legacy ? 77 : 11);
        EXPECT_EQ(order.LegacyText1, legacy ? "старый текст 1" : "");
        EXPECT_EQ(order.PriceGroupNo, 3);
        ASSERT_EQ(order.Count(), 2);
        EXPECT_EQ(order.Positions(1).Sash2->Dornmass, 15);

        // The planted 77 is set to 0 for legacy files before the written image is compared with
        // the converted fixture.
        order.FalzType = legacy ? 0 : order.FalzType;
        const auto expected = OrderImage(Converted(d)).bytes;
        EXPECT_EQ(Written(order), expected) << "the stream image carries the current stamp too";
        ASSERT_TRUE(order.SaveToFile(file));
        // Saving a converted order writes the current stamp.
        EXPECT_EQ(order.Version, "26.12.2019");
        const auto actual = ReadBytes(file);
        EXPECT_EQ(actual, expected) << FirstDifference(actual, expected);
    }
}

TEST_F(OrderFiles, DeclinedConversionAndNewerStampStopAfterTheHeader) {
    const std::string old = Put("old.ffo370", OrderImage(RichOrder("23.07.2019")));
    TftfOrder order;
    bool converted = true;
    prompter.AnswerOk(false);
    // A declined conversion leaves the header fields as read, including the old stamp and
    // Reserved3, while the body stays at its defaults.
    EXPECT_FALSE(order.LoadFromFile(old, converted));
    EXPECT_FALSE(converted);
    EXPECT_EQ(order.Version, "23.07.2019");
    EXPECT_EQ(order.Reserved3, 123456);
    EXPECT_EQ(order.OrderNo, "");
    EXPECT_EQ(order.Count(), 0);

    // Each stamp is later by the stamp formula: for example, 27.12.2019 is 737334 against 737333.
    for (std::string stamp : {"27.12.2019", "31.12.2019", "01.01.2021"}) {
        prompter.ClearCalls();
        OrderData d = RichOrder("26.12.2019");
        d.stamp = stamp;
        const std::string newer = Put("new.ffo370", OrderImage(d));
        TftfOrder o;
        EXPECT_FALSE(o.LoadFromFile(newer, converted)) << stamp;
        EXPECT_FALSE(converted);
        EXPECT_EQ(o.OrderNo, "");
        EXPECT_EQ(prompter.Texts(Kind::Warning),
                  std::vector<std::string>{
                      "Вы пытаетесь открыть заказ, созданный более новой версией программы, чем "
                      "текущая.\r\nДанный модуль технолога поддерживает файлы заказа\r\nверсии не "
                      "старше: 26.12.2019!\r\nЗагружаемая версия: " + stamp});
    }
}

TEST_F(OrderFiles, AStampThatIsNotADateIsALoadError) {
    Img img = OrderImage(OrderData{});
    const std::string bad = "ab.cd.efgh";  // as long as a stamp, in place of the stamp's bytes
    // The offset skips the signature's length prefix, its 28 bytes and the stamp's own length
    // prefix. The ten replacement bytes match the stamp's length, so nothing after it moves.
    std::copy(bad.begin(), bad.end(), img.bytes.begin() + 4 + 28 + 4);
    TftfOrder order;
    bool converted = false;
    EXPECT_FALSE(order.LoadFromFile(Put("x.ffo370", img), converted));
    // The stamp text is kept as read even though it cannot be evaluated.
    EXPECT_EQ(order.Version, bad);
    const auto errors = prompter.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Ошибка загрузки заказа!\r\n(", 0), 0u) << errors[0];
}

// A file that is no order says so, without a question about its stamp and without the reader's
// own complaint; an order under another signature still reads, as the old program never
// compared it.
TEST_F(OrderFiles, AFileThatIsNoOrderIsNamedAsSuch) {
    SelectionData selection;
    selection.selNo = "В-1";
    // A valid selection file serves as one of the foreign images.
    selection.entries.push_back({true, "1", "1", 1000, 1400, 1, "Окно", "%1.FFO370"});
    Img junk;
    junk.T("Something else").I(-5).I(7);
    const struct {
        const char* name;
        Img image;
    } foreign[] = {{"sel.ffs370", SelectionImage(selection)}, {"junk.ffo370", junk}, {"empty.ffo370", Img{}}};
    for (const auto& f : foreign) {
        prompter.ClearCalls();
        TftfOrder order;
        bool converted = false;
        EXPECT_FALSE(order.LoadFromFile(Put(f.name, f.image), converted)) << f.name;
        // Exactly one prompt: the load error naming the file, with no stamp question and no
        // separate reader error.
        EXPECT_EQ(prompter.Calls().size(), 1u) << f.name;
        EXPECT_EQ(prompter.Texts(Kind::Error),
                  std::vector<std::string>{"Ошибка загрузки заказа!\r\n(Файл " + File(f.name) +
                                           " не является файлом заказа)"})
            << f.name;
    }

    OrderData renamed = RichOrder("26.12.2019");
    renamed.signature = "Gravik Furniture Order File";
    prompter.ClearCalls();
    TftfOrder order;
    bool converted = false;
    // A different signature alone does not fail the load.
    EXPECT_TRUE(order.LoadFromFile(Put("old.ffo370", OrderImage(renamed)), converted));
    EXPECT_TRUE(prompter.Calls().empty());
    EXPECT_EQ(order.Signature, renamed.signature);
}

// Every cut of a valid file fails with the load message; random data never crashes and never
// passes silently.
TEST_F(OrderFiles, TruncatedAndRandomFilesFailWithTheLoadMessage) {
    const auto full = OrderImage(RichOrder("26.12.2019")).bytes;
    // Every cut of the first 200 bytes is tried, then every seventh, to keep the loop short over
    // the rest.
    for (std::size_t cut = 0; cut < full.size(); cut += (cut < 200 ? 1 : 7)) {
        prompter.ClearCalls();
        TSpecStream s(std::vector<std::uint8_t>(full.begin(), full.begin() + cut));
        WriteBytes(File("cut.ffo370"), s.Bytes());
        TftfOrder order;
        bool converted = false;
        // Each cut is written to disk and loaded through LoadFromFile, so the error must come
        // through the load message.
        ASSERT_FALSE(order.LoadFromFile(File("cut.ffo370"), converted)) << cut;
        const auto errors = prompter.Texts(Kind::Error);
        ASSERT_FALSE(errors.empty()) << cut;
        EXPECT_EQ(errors.back().rfind("Ошибка загрузки заказа!\r\n(", 0), 0u) << cut;
    }
    // The fixed seed makes the 300 junk inputs the same on every run.
    std::mt19937 rng(1234);
    for (int i = 0; i < 300; ++i) {
        prompter.ClearCalls();
        std::vector<std::uint8_t> junk(rng() % 600);
        for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
        if (i % 3 == 0) {  // a plausible header in front makes the parser go deeper
            auto head = OrderImage(RichOrder("26.12.2019")).bytes;
            // Half of a valid image reaches well into the header, so the junk after it is met by
            // the deeper readers.
            head.resize(head.size() / 2);
            junk.insert(junk.begin(), head.begin(), head.end());
        }
        TSpecStream s(junk);
        TftfOrder order;
        bool converted = false;
        bool ok = false;
        // LoadFromStream may throw as well as return false here. Either way counts as a failed
        // load, and only a true result would fail the test.
        try {
            ok = order.LoadFromStream(s, converted);
        } catch (const SpecFormatError&) {
        } catch (const FtfError&) {
        }
        EXPECT_FALSE(ok) << i;  // junk breaks a record long before the end
    }
}

// Every list's count is checked against the bytes left, with the fewest bytes its records take in
// any layout: the smallest records, last in the file, still load in every layout.
TEST_F(OrderFiles, TheSmallestRecordsLastInTheFileStillLoad) {
    // Stamps from several layouts, so the smallest record sizes are checked against each one.
    for (const char* stamp : {"05.05.2005", "10.12.2009", "06.10.2014", "26.12.2019"}) {
        OrderData bare;
        bare.stamp = stamp;
        bare.currencies = {{1, 1.0}};
        // Two positions whose sashes have no points, sides, set or materials.
        bare.positions.resize(2);  // no points, sides, set or materials
        OrderData small = bare;
        SashData& s = small.positions.back().sash2;
        // The smallest non-empty lists go on the last sash in the file, where the bytes left after
        // each count are fewest.
        s.points = {{0, 0}};  // and so one side
        s.hasSet = true;
        s.set.items = {ItemData{}};
        s.materials = {MatData{}};
        for (const OrderData* d : {&bare, &small}) {
            prompter.ClearCalls();
            // Older stamps need the conversion answered with OK before the body is read.
            if (std::string(stamp) != "26.12.2019") prompter.AnswerOk(true);  // convert the older file
            TftfOrder order;
            bool converted = false;
            ASSERT_TRUE(order.LoadFromFile(Put("small.ffo370", OrderImage(*d)), converted))
                << stamp << ": " << (prompter.Texts(Kind::Error).empty() ? "" : prompter.Texts(Kind::Error)[0]);
            ASSERT_EQ(order.Count(), 2) << stamp;
            const TftfFlugel& sash = *order.Positions(1).Sash2;
            EXPECT_EQ(sash.Materials.size(), d->positions.back().sash2.materials.size()) << stamp;
        }
    }
}

// A count larger than the rest of the file can hold is a load error before any object is made.
TEST_F(OrderFiles, ACountTheFileCannotHoldIsALoadError) {
    OrderData d = RichOrder("26.12.2019");
    Img img = OrderImage(d);
    // The position count follows the notes; put 100 million there.
    d.positions.clear();
    // The image without positions ends with the 16-byte position count record, so this offset
    // locates that record within the full image too.
    const std::size_t at = OrderImage(d).bytes.size() - 16;
    // The four data bytes 00 E1 F5 05, read little-endian, form 0x05F5E100, which is the 100000000
    // in the expected message.
    img.bytes[at + 8] = 0x00;
    img.bytes[at + 9] = 0xE1;
    img.bytes[at + 10] = 0xF5;
    img.bytes[at + 11] = 0x05;
    TftfOrder order;
    bool converted = false;
    EXPECT_FALSE(order.LoadFromFile(Put("count.ffo370", img), converted));
    const auto errors = prompter.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Ошибка загрузки заказа!\r\n(Число записей 100000000 на позиции ", 0), 0u) << errors[0];
    // The refused count leaves the order without positions.
    EXPECT_EQ(order.Count(), 0);
}

TEST_F(OrderFiles, MissingFileThrowsAndMaterialIsNotStored) {
    TftfOrder order;
    bool converted = false;
    // A missing file throws instead of returning false.
    EXPECT_THROW(order.LoadFromFile(File("none.ffo370"), converted), FtfError);

    order.Material = 5;
    ASSERT_TRUE(order.SaveToFile(File("m.ffo370")));
    TftfOrder again;
    ASSERT_TRUE(again.LoadFromFile(File("m.ffo370"), converted));
    // Material is not part of the image, so it reloads as 0.
    EXPECT_EQ(again.Material, 0);
}

TEST_F(OrderFiles, FailedSavesLeaveTheOldFileIntact) {
    const std::string file = Put("keep.ffo370", OrderImage(RichOrder("26.12.2019")));
    const auto before = ReadBytes(file);
    TftfOrder order;
    bool converted = false;
    ASSERT_TRUE(order.LoadFromFile(file, converted));
    // 200 added positions make the new image larger than the 4096-byte file limit set below.
    for (int i = 0; i < 200; ++i) order.AddPosition().PosNo = std::to_string(i);

    // The disk fills up while the new image is written: the file size limit stops the write.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored, so exceeding the limit fails the write instead of ending the process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = order.SaveToFile(file);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(file), before);

    // A text the code page cannot hold fails while the image is built.
    order.Customer = "Ω-клиент \xF0\x9F\x98\x80";
    EXPECT_FALSE(order.SaveToFile(file));
    EXPECT_EQ(ReadBytes(file), before);

    // A folder that cannot exist.
    EXPECT_FALSE(order.SaveToFile(file + "/below.ffo370"));

    const auto errors = prompter.Texts(Kind::Error);
    // One save error for each of the three failures.
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& e : errors) EXPECT_EQ(e.rfind("Ошибка сохранения заказа!\r\n(", 0), 0u) << e;
    std::size_t files = 0;
    // Only the original file remains in the folder after the three failed saves.
    for (auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporary file stays behind";
}

TEST(Order, TotalsCountTickedPositionsOnly) {
    struct Case {
        bool total;
        float rate;
        std::int64_t unitRaw;
        std::int32_t qty;
        std::int64_t sumRaw, ndsRaw;
    };
    // NDS is TotalSum × rate / 100, rounded to ten-thousandths with ties to even. Example: raw 5
    // at 18% is 0.9, which rounds to 1, and raw 25 at 10% is 2.5, which rounds to 2.
    const Case cases[] = {
        {false, 20, 1000000, 1, 1000000, 0},  // no VAT on top, whatever the rate
        {true, 20, 1000000, 1, 1000000, 200000},
        {true, 18, 5, 1, 5, 1},               // 0.00009 rounds to 0.0001 (ties even: 0.9 → 1)
        {true, 10, 25, 1, 25, 2},             // 2.5 ten-thousandths → 2 (ties to even)
        {true, 10, 35, 1, 35, 4},             // 3.5 → 4
    };
    for (const Case& c : cases) {
        TftfOrder order;
        order.GetTotalNDS = c.total;
        order.NDSTax = c.rate;
        auto& p = order.AddPosition();
        p.Quantity = c.qty;
        p.Price = Money::FromRaw(c.unitRaw);
        auto& off = order.AddPosition();
        // The unticked position is priced high, so including it would show in every total.
        off.Checked = false;
        off.Quantity = 10;
        off.Price = Money::FromUnits(1000);
        EXPECT_EQ(order.TotalSum().Raw(), c.sumRaw);
        EXPECT_EQ(order.NDSSum().Raw(), c.ndsRaw) << c.unitRaw;
        EXPECT_EQ(order.GrandTotal().Raw(), c.sumRaw + c.ndsRaw);
    }
}

TEST(Order, TotalsOutsideTheMoneyRangeAreAnErrorNotANegativeSum) {
    // 100 positions of the largest quantity: each total fits, their sum does not.
    TftfOrder order;
    order.GetTotalNDS = true;
    order.NDSTax = 18;
    for (int i = 0; i < 100; ++i) {
        auto& p = order.AddPosition();
        // Each position totals 20000 × 2147483647 ≈ 4.29e13 units, which fits. The sum of 100 is
        // about 4.29e15 units, or 4.29e19 ten-thousandths, which exceeds the 64-bit range.
        p.Quantity = 2147483647;
        p.Price = Money::FromUnits(20000);
    }
    EXPECT_EQ(order.Positions(0).Total(), Money::FromUnits(20000LL * 2147483647));
    EXPECT_THROW(order.TotalSum(), FtfError);
    EXPECT_THROW(order.GrandTotal(), FtfError);
    // One position whose price times its quantity leaves the range.
    TftfOrder one;
    auto& p = one.AddPosition();
    p.Quantity = 2147483647;
    // 5000000 × 2147483647 ≈ 1.07e16 units, or about 1.07e20 ten-thousandths, so a single position
    // already overflows.
    p.Price = Money::FromUnits(5000000);
    EXPECT_THROW(p.Total(), FtfError);
    EXPECT_THROW(one.TotalSum(), FtfError);
}

TEST(Order, CheckedIterationFindSortAndDelete) {
    TftfOrder order;
    const char* numbers[] = {"б2", "Ё1", "а1", "я3"};
    const bool ticks[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        auto& p = order.AddPosition();
        p.PosNo = numbers[i];
        p.PosName = std::string("N") + std::to_string(3 - i);
        p.Checked = ticks[i];
    }
    EXPECT_EQ(order.CheckedCount(), 2);
    EXPECT_EQ(order.FirstChecked()->PosNo, "Ё1");
    EXPECT_EQ(order.NextChecked()->PosNo, "я3");
    // Once the end is reached, NextChecked keeps returning null.
    EXPECT_EQ(order.NextChecked(), nullptr);
    EXPECT_EQ(order.NextChecked(), nullptr);

    EXPECT_EQ(order.FindPosition("А1"), &order.Positions(2));  // letter case ignored, Cyrillic too
    EXPECT_EQ(order.FindPosition("ё1"), &order.Positions(1));
    EXPECT_EQ(order.FindPosition("9"), nullptr);

    order.SortByNumber();  // Windows-1251 bytes: Ё (A8) before а (E0) before б before я
    std::vector<std::string> sorted;
    for (int i = 0; i < order.Count(); ++i) sorted.push_back(order.Positions(i).PosNo);
    EXPECT_EQ(sorted, (std::vector<std::string>{"Ё1", "а1", "б2", "я3"}));
    order.SortByName();
    EXPECT_EQ(order.Positions(0).PosName, "N0");

    order.DeletePosition(0);
    // An index past the end is ignored, so only the first deletion lowers the count.
    order.DeletePosition(9);
    EXPECT_EQ(order.Count(), 3);
}

TEST(Order, PositionsSeeTheOrderColoursAndMaterialsMerge) {
    TftfOrder order;
    order.InnerProfColor = "IN";
    order.OuterProfColor = "OUT";
    auto& p = order.AddPosition();
    // A position added to an order points back to it, and through it the position reads the
    // order's colours.
    ASSERT_NE(p.Order, nullptr);
    EXPECT_EQ(p.Order->InnerProfColor(), "IN");
    EXPECT_EQ(p.Order->OuterProfColor(), "OUT");
    TftfConstruction loose;
    // A position built outside any order has no owner.
    EXPECT_EQ(TftfOrder::OfPosition(loose), nullptr);

    auto line = [](const char* art, float q, std::int64_t price) {
        auto l = std::make_unique<TftfMatListItem>();
        l->ArticleId = art;
        l->MatQuantity = q;
        l->MatPrice = Money::FromRaw(price);
        return l;
    };
    p.Quantity = 1;
    p.Sash1->Materials.push_back(line("A", 2, 10000));
    auto& q = order.AddPosition();
    q.Quantity = 2;
    q.Sash2->Materials.push_back(line("A", 3, 10000));
    q.Sash2->Materials.push_back(line("a", 1, 10000));
    auto& off = order.AddPosition();
    off.Checked = false;
    off.Quantity = 5;
    off.Sash1->Materials.push_back(line("A", 100, 10000));

    TftfMatList list;
    // Only ticked positions count. Each line's quantity is multiplied by its position's Quantity,
    // and lines merge by an exact article match. Passing null is accepted without crashing.
    order.CollectMaterials(&list);
    order.CollectMaterials(nullptr);
    ASSERT_EQ(list.size(), 2u);
    // Example: "A" gives 2 × 1 + 3 × 2 = 8, and at raw 10000, which is 1 unit each, the cost is 8
    // units. The 100 from the unticked position is left out.
    EXPECT_FLOAT_EQ(list[0]->MatQuantity, 8);
    EXPECT_EQ(list[0]->MatCost, Money::FromUnits(8));
    // "a" stays separate from "A": merging respects letter case, giving 1 × 2 = 2.
    EXPECT_EQ(list[1]->ArticleId, "a");
    EXPECT_FLOAT_EQ(list[1]->MatQuantity, 2);
}
