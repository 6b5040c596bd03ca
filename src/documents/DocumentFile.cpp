/*
 * Holds the file machinery the order and the selection share. WriteHeader writes the seven header
 * values; ReadHeaderValues reads items 3 to 7 once the document has checked the signature and
 * stamp itself. Loading copies the whole file into a TSpecStream and lets the document's `read`
 * callback parse it. Saving fills a fresh stream, reserved to the size hint, through `write` and
 * hands its bytes to the safe file write. Both paths show data faults, file faults and memory
 * exhaustion with the caller's pattern and return false, and both set the hint to the image size
 * plus one eighth.
 */
#include "documents/DocumentFile.h"

#include <new>

#include "common/Error.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"

namespace ftf {

TDocumentFile::TDocumentFile(std::string_view signature, std::string_view version)
    : Signature(signature), Version(version), TimeStamp1(Now()), TimeStamp2(TimeStamp1) {}

void TDocumentFile::WriteHeader(TSpecStream& stream, std::string_view currentStamp) const {
    WriteText(stream, Signature);
    WriteText(stream, currentStamp);
    // The carried records are passed in the same slots ReadHeaderValues filled them from, so each
    // reserved value goes back with its own record.
    WriteCarriedInteger(stream, Reserved1, reservedRecords_[0]);
    WriteCarriedInteger(stream, Reserved2, reservedRecords_[1]);
    WriteDate(stream, TimeStamp1);
    WriteDate(stream, TimeStamp2);
    WriteCarriedInteger(stream, Reserved3, reservedRecords_[2]);
}

void TDocumentFile::ReadHeaderValues(TSpecStream& stream) {
    Reserved1 = ReadCarriedInteger(stream, reservedRecords_[0]);
    Reserved2 = ReadCarriedInteger(stream, reservedRecords_[1]);
    TimeStamp1 = ReadDate(stream);
    TimeStamp2 = ReadDate(stream);
    Reserved3 = ReadCarriedInteger(stream, reservedRecords_[2]);
}

bool TDocumentFile::SaveImage(const std::string& file, std::string_view currentStamp, std::string_view saveError,
                              const std::function<void(TSpecStream&)>& write) {
    // Version holds the current stamp from here on, even when the save then returns false.
    Version = std::string(currentStamp);
    return SaveDocumentFile(file, saveError, imageSizeHint_, write);
}

bool TDocumentFile::LoadImage(const std::string& file, std::string_view loadError,
                              const std::function<bool(TSpecStream&)>& read) {
    return LoadDocumentFile(file, loadError, imageSizeHint_, read);
}

void WriteCurrencyLines(TSpecStream& stream, const TftfCurrencyList& lines) {
    WriteInteger(stream, static_cast<std::int32_t>(lines.size()));
    for (const TftfCurrencyItem& line : lines) line.SaveToStream(stream);
}

void ReadCurrencyLines(TSpecStream& stream, std::string_view stamp, TftfCurrencyList& lines) {
    lines.clear();
    // ReadCount refuses a count whose lines cannot fit: with kCurrencyLineBytes per line and 500
    // bytes left, a count of 1000 throws before any line is created.
    const std::int32_t count = ReadCount(stream, kCurrencyLineBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        TftfCurrencyItem line;
        line.LoadFromStream(stream, stamp);
        lines.push_back(line);
    }
}

// '%' not followed by 's' is copied as it is; "a %s b %s" with {"x"} gives "a x b %s".
std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 64);
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            next != args.end()) {
            out.append(*next++);
            // Skips the 's' so it is not copied after the argument.
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

void ReadDocumentFile(const std::string& file, TSpecStream& stream) {
    std::string error;
    // Thrown outside ShowingFaults when called from LoadDocumentFile, so an unreadable file
    // propagates to the caller instead of being shown here.
    if (!stream.LoadFromFile(file, error)) throw FtfError(error);
    stream.Rewind();
}

void WriteDocumentFile(const std::string& file, const TSpecStream& stream) {
    const auto& bytes = stream.Bytes();
    WriteFileSafely(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ThrowTruncated() { throw SpecFormatError("Файл обрывается посреди строки"); }

StampDecision CheckStamp(std::string_view stamp, std::string_view current,
                         std::string_view convertQuestion, std::string_view newerWarning) {
    // This compares text only: "1.1.2020" against "01.01.2020" has the same VersionValue, so
    // VersionBefore is false and it falls through to the newer-file warning.
    if (stamp == current) return StampDecision::Current;
    if (VersionBefore(stamp, current)) {
        return AskOkCancel(FillMessage(convertQuestion, {stamp, current}), QuestionKind::Reading)
                   ? StampDecision::Converted
                   : StampDecision::Stop;
    }
    // The arguments are in the opposite order from the conversion question: current stamp first,
    // then the stamp read.
    ShowWarning(FillMessage(newerWarning, {current, stamp}));
    return StampDecision::Stop;
}

namespace {

// Runs `body`; a fault in the document's data or its file, and running out of memory, are shown
// in `pattern` (its "%s" filled with the fault's text) and give false.
template <class Body>
bool ShowingFaults(std::string_view pattern, Body&& body) {
    try {
        return body();
    } catch (const FtfError& e) {
        ShowError(FillMessage(pattern, {e.what()}));
    } catch (const SpecFormatError& e) {
        ShowError(FillMessage(pattern, {e.what()}));
    } catch (const std::bad_alloc&) {
        ShowError(FillMessage(pattern, {"Недостаточно памяти"}));
    }
    return false;
}

}  // namespace

bool LoadDocumentFile(const std::string& file, std::string_view loadError, std::size_t& sizeHint,
                      const std::function<bool(TSpecStream&)>& read) {
    TSpecStream stream;
    ReadDocumentFile(file, stream);
    // For an 8000-byte file the next save reserves 9000 bytes.
    sizeHint = stream.Size() + stream.Size() / 8;
    return ShowingFaults(loadError, [&] {
        const bool complete = read(stream);
        // A text cut by the end of the file was shown and read as far as it went; the file is
        // still damaged and the document is not whole.
        if (complete && stream.ShortTexts() > 0) ThrowTruncated();
        return complete;
    });
}

bool SaveDocumentFile(const std::string& file, std::string_view saveError, std::size_t& sizeHint,
                      const std::function<void(TSpecStream&)>& write) {
    return ShowingFaults(saveError, [&] {
        TSpecStream stream;
        stream.Reserve(sizeHint);
        write(stream);
        // A failed write throws FtfError, which ShowingFaults shows; the hint is then left
        // unchanged.
        WriteDocumentFile(file, stream);
        sizeHint = stream.Size() + stream.Size() / 8;
        return true;
    });
}

}  // namespace ftf
