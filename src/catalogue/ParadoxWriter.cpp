/*
 * Writes Paradox .DB tables through pxlib from a field description and rows of text values.
 * WriteParadoxFromDescription reads a text whose first line describes the fields and whose later
 * lines hold "|"-separated values. ParseParadoxFieldList turns the field line into specs, and
 * WriteParadoxTable checks the rows, creates the file and encodes each value into one fixed-width
 * record. pxlib reports its errors through WriterErrorHandler into an Errors object, whose text
 * goes into the exceptions raised here. A file whose rows are not all written is deleted.
 */
#include "catalogue/ParadoxWriter.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "catalogue/ParadoxReader.h"
#include "catalogue/Value.h"
#include "common/Cp1251.h"
#include "common/Error.h"

extern "C" {
#include <paradox.h>
}

namespace ftf {

namespace {

struct Errors {
    std::string text;
};

// Messages are appended without a separator, so several reports run together in one text.
extern "C" void WriterErrorHandler(pxdoc_t*, int, const char* msg, void* data) {
    auto* e = static_cast<Errors*>(data);
    if (e && msg) e->text += msg;
}

// Width of a field in the record; Alpha, Memo and Bytes fields take their declared size.
int RecordBytes(const ParadoxFieldSpec& f) {
    switch (f.type) {
        case pxShort: return 2;
        case pxLong: case pxAutoInc: case pxDate: return 4;
        case pxNumber: case pxCurrency: return 8;
        case pxLogical: return 1;
        case pxBcd: return 17;
        default: return f.size;
    }
}

// Raises with the field's name so the bad value can be traced to its column.
double Number(const std::string& text, const ParadoxFieldSpec& f) {
    double d = 0;
    if (!ParseDecimal(text, d)) throw FtfError("Значение «" + text + "» поля " + f.name + " не является числом");
    return d;
}

}  // namespace

// Each item is "Name:" plus a type letter and an optional number, such as "Name:A40" or
// "Price:#2". The split is at the last colon, so a name may itself contain colons.
std::vector<ParadoxFieldSpec> ParseParadoxFieldList(const std::string& desc) {
    std::vector<ParadoxFieldSpec> out;
    std::stringstream ss(desc);
    std::string item;
    while (std::getline(ss, item, ';')) {
        while (!item.empty() && (item.back() == ' ' || item.back() == '\r')) item.pop_back();
        while (!item.empty() && item.front() == ' ') item.erase(0, 1);
        if (item.empty()) continue;
        auto colon = item.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 >= item.size())
            throw FtfError("Неверное описание поля «" + item + "»");
        ParadoxFieldSpec f;
        f.name = item.substr(0, colon);
        const char t = item[colon + 1];
        const std::string num = item.substr(colon + 2);
        // Non-numeric digits read as 0, which the size checks below refuse for Alpha, Memo and
        // Bytes; types without a size ignore the number.
        int n = num.empty() ? 0 : std::atoi(num.c_str());
        switch (t) {
            case 'A': f.type = pxAlpha; f.size = n; break;
            case 'S': f.type = pxShort; break;
            case 'I': f.type = pxLong; break;
            case '+': f.type = pxAutoInc; break;
            case 'N': f.type = pxNumber; break;
            case '$': f.type = pxCurrency; break;
            case 'D': f.type = pxDate; break;
            case 'L': f.type = pxLogical; break;
            case '#': f.type = pxBcd; f.decimals = n; break;
            case 'M': f.type = pxMemo; f.size = n; break;
            case 'Y': f.type = pxBytes; f.size = n; break;
            default: throw FtfError("Неизвестный тип поля «" + item + "»");
        }
        // Allowed sizes: Alpha and Bytes 1 to 255, Memo 11 to 240, and BCD decimals 0 to 32.
        if ((f.type == pxAlpha && (n < 1 || n > 255)) || (f.type == pxMemo && (n < 11 || n > 240)) ||
            (f.type == pxBytes && (n < 1 || n > 255)) || (f.type == pxBcd && (n < 0 || n > 32)))
            throw FtfError("Неверный размер поля «" + item + "»");
        out.push_back(std::move(f));
    }
    if (out.empty()) throw FtfError("Нет описания полей");
    return out;
}

void WriteParadoxTable(const std::string& path, const std::vector<ParadoxFieldSpec>& fields,
                       const std::vector<std::vector<std::string>>& rows, int codePage) {
    // Row widths are checked before anything is created, so a bad row leaves an existing file
    // untouched.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() != fields.size())
            throw FtfError("В строке " + std::to_string(i + 1) + " не " + std::to_string(fields.size()) + " значений");
    // A function-local static, so PX_boot runs once per process.
    static const bool booted = [] { PX_boot(); return true; }();
    (void)booted;
    Errors errors;
    // `errors` is declared before `closer` and so outlives the document that writes into it.
    pxdoc_t* doc = PX_new3(WriterErrorHandler, nullptr, nullptr, nullptr, &errors);
    if (!doc) throw FtfError("Нет памяти");
    // pxlib takes the field array and frees it with the document.
    auto* pf = static_cast<pxfield_t*>(std::malloc(sizeof(pxfield_t) * fields.size()));
    int recordSize = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string name = ToCp1251(fields[i].name).bytes;
        // Names are stored in Windows-1251, each in its own malloc'd buffer for pxlib to free.
        pf[i].px_fname = static_cast<char*>(std::malloc(name.size() + 1));
        std::memcpy(pf[i].px_fname, name.c_str(), name.size() + 1);
        pf[i].px_ftype = static_cast<char>(fields[i].type);
        pf[i].px_flen = RecordBytes(fields[i]);
        pf[i].px_fdc = fields[i].type == pxBcd ? fields[i].decimals : 0;
        recordSize += pf[i].px_flen;
    }
    // Any earlier file is removed so the table is created anew; the result is not checked because
    // the file may not exist.
    std::remove(path.c_str());
    if (PX_create_file(doc, pf, static_cast<int>(fields.size()), path.c_str(), pxfFileTypNonIndexDB) < 0) {
        // Deleted by hand here because the Closer below does not exist yet.
        PX_delete(doc);
        throw FtfError("Не удалось создать " + path + ": " + errors.text);
    }
    // Closes and deletes the document on every later exit, including the exceptions raised while
    // writing rows.
    struct Closer {
        pxdoc_t* d;
        ~Closer() { PX_close(d); PX_delete(d); }
    } closer{doc};
    PX_set_parameter(doc, "tablename", "table");
    PX_set_value(doc, "codepage", static_cast<float>(codePage));

    std::vector<char> rec(static_cast<std::size_t>(recordSize));
    // A half-written table is removed: a fixture is whole or absent.
    struct Remover {
        const std::string& path;
        bool done = false;
        ~Remover() { if (!done) std::remove(path.c_str()); }
    } remover{path};
    for (const auto& row : rows) {
        // Zero bytes are the blank value, so fields with an empty text need no writing.
        std::fill(rec.begin(), rec.end(), 0);
        int at = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const ParadoxFieldSpec& f = fields[i];
            const std::string& v = row[i];
            char* p = rec.data() + at;
            // The offset moves on before a blank field is skipped, so every field keeps its width
            // in the record.
            at += pf[i].px_flen;
            // Memo fields are always left blank; their text is never written.
            if (v.empty() || f.type == pxMemo) continue;  // blank: zero bytes
            switch (f.type) {
                case pxAlpha: {
                    std::string b = ToCp1251(v).bytes;
                    // The limit applies to the Windows-1251 bytes, where each Cyrillic letter is
                    // one byte, not to the UTF-8 text.
                    if (static_cast<int>(b.size()) > f.size) throw FtfError("Текст «" + v + "» длиннее поля " + f.name);
                    std::memcpy(p, b.data(), b.size());
                    break;
                }
                case pxBytes: {
                    if (static_cast<int>(v.size()) > f.size) throw FtfError("Значение длиннее поля " + f.name);
                    std::memcpy(p, v.data(), v.size());
                    break;
                }
                // The conversion truncates, so "2.7" stores 2.
                case pxShort: PX_put_data_short(doc, p, 2, static_cast<short>(Number(v, f))); break;
                case pxLong:
                case pxAutoInc: PX_put_data_long(doc, p, 4, static_cast<int>(Number(v, f))); break;
                case pxNumber:
                case pxCurrency: PX_put_data_double(doc, p, 8, Number(v, f)); break;
                case pxDate: {
                    std::int32_t days = 0;
                    if (!ParseOleDate(v, days)) throw FtfError("Значение «" + v + "» поля " + f.name + " не является датой");
                    // The text is read as an OLE day count and stored in Paradox's date numbering.
                    PX_put_data_long(doc, p, 4, OleToParadoxDate(days));
                    break;
                }
                case pxLogical: {
                    // Only "1" or "true" in any case count as true; every other text, "0" and
                    // "yes" included, is false.
                    const bool on = v == "1" || SameTextNoCase(v, "true");
                    // pxlib writes false as a blank byte, so the flag byte is set here.
                    *p = static_cast<char>(on ? 0x81 : 0x80);
                    break;
                }
                case pxBcd: {
                    // pxlib reads the text by the field's decimals and drops digits of a text
                    // written otherwise ("360" became 36): it gets exactly that many.
                    char text[64];
                    // With 2 decimals, "360" is passed as "360.00".
                    std::snprintf(text, sizeof text, "%.*f", f.decimals, Number(v, f));
                    PX_put_data_bcd(doc, p, f.decimals, text);
                    break;
                }
                default: break;
            }
        }
        // The throw leaves `remover.done` false, so the partial file is deleted.
        if (PX_put_record(doc, rec.data()) < 0) throw FtfError("Не удалось записать строку в " + path + ": " + errors.text);
    }
    // Set only after every row is written; until then any exit removes the file.
    remover.done = true;
}

// Blank lines and lines starting with "#" are skipped wherever they appear. The first other line
// is the field list, and every following line is one row.
void WriteParadoxFromDescription(const std::string& path, const std::string& description, int codePage) {
    std::stringstream ss(description);
    std::string line;
    std::vector<ParadoxFieldSpec> fields;
    std::vector<std::vector<std::string>> rows;
    bool haveFields = false;
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!haveFields) {
            fields = ParseParadoxFieldList(line);
            haveFields = true;
            continue;
        }
        std::vector<std::string> row;
        std::size_t start = 0;
        while (true) {
            auto bar = line.find('|', start);
            // Every "|" starts a new value, so "A|B|" gives three values, the last of them blank.
            row.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        rows.push_back(std::move(row));
    }
    // A description with only comments or blank lines has no field line and is refused.
    if (!haveFields) throw FtfError("Нет описания полей");
    WriteParadoxTable(path, fields, rows, codePage);
}

}  // namespace ftf
