#pragma once
// What the order and the selection share about their files: the header both begin with and the
// currency lines both carry, reading a whole file into a stream, writing a stream image through
// the safe save, filling "%s" in the system's messages, and the version-stamp check with its
// conversion question.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/Dates.h"
#include "common/TSpecStream.h"
#include "model/ModelRecords.h"
#include "settings/CurrencyItem.h"

namespace ftf {

/// What an order and a selection share as files: the seven values both begin with, and the
/// saving and loading of the whole image.
///
///   #      ITEM                       ENCODING
///   1      Signature                  text
///   2      Version                    text, the document's current stamp when written
///   3, 4   Reserved1 Reserved2        integers, carried unchanged with their records
///   5, 6   TimeStamp1 TimeStamp2      dates
///   7      Reserved3                  integer, carried unchanged
///
/// Each document reads the signature and the stamp itself, because each checks them its own way.
class TDocumentFile {
public:
    std::string Signature;
    std::string Version;
    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    OleDate TimeStamp1 = 0;
    OleDate TimeStamp2 = 0;
    std::int32_t Reserved3 = 0;

protected:
    /// A new document's header: both time stamps now.
    TDocumentFile(std::string_view signature, std::string_view version);

    /// Items 1 to 7, with `currentStamp` for the stamp: whatever stamp the document was read
    /// with, what follows is written in the current layout.
    void WriteHeader(TSpecStream& stream, std::string_view currentStamp) const;
    /// Items 3 to 7, after the signature and the stamp.
    void ReadHeaderValues(TSpecStream& stream);

    /// Version := `currentStamp`, then the image `write` builds goes to the file (SaveDocumentFile).
    bool SaveImage(const std::string& file, std::string_view currentStamp, std::string_view saveError,
                   const std::function<void(TSpecStream&)>& write);
    /// The file's image read by `read` (LoadDocumentFile).
    bool LoadImage(const std::string& file, std::string_view loadError, const std::function<bool(TSpecStream&)>& read);

private:
    TCarriedRecord reservedRecords_[3];
    // The size of the image last read or written, with some room: the next save reserves it at
    // once instead of growing a large image step by step.
    std::size_t imageSizeHint_ = 0;
};

/// The currency lines of a document: their count, then each line (CurrencyItem.h).
void WriteCurrencyLines(TSpecStream& stream, const TftfCurrencyList& lines);
/// Replaces `lines` with the lines read, each read with the file's stamp; a count of 0 or less
/// reads none, one the data cannot hold throws SpecFormatError (ReadCount).
void ReadCurrencyLines(TSpecStream& stream, std::string_view stamp, TftfCurrencyList& lines);

/// The pattern with each "%s" replaced by the next argument, left to right; a "%s" without an
/// argument stays as it is.
std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

/// Reads the whole file into `stream` and rewinds it. A file that cannot be opened or read throws
/// FtfError with the system's message naming it: that failure is the caller's to report.
void ReadDocumentFile(const std::string& file, TSpecStream& stream);

/// Writes the stream's whole image into the file through a temporary file beside it, renamed over
/// the target only once complete, so the old file survives any failure. Throws FtfError.
void WriteDocumentFile(const std::string& file, const TSpecStream& stream);

/// Loads a document: the whole file goes into a stream (a file that cannot be read throws, as
/// ReadDocumentFile), `read` parses it. A format error, or a text cut by the end of the file, is
/// shown with `loadError` (its "%s" filled) and gives false. `sizeHint` is set for the next save.
bool LoadDocumentFile(const std::string& file, std::string_view loadError, std::size_t& sizeHint,
                      const std::function<bool(TSpecStream&)>& read);

/// Saves a document: `write` fills a stream (reserved to `sizeHint` bytes), whose image goes to the
/// file through WriteDocumentFile. Any failure is shown with `saveError` (its "%s" filled with the
/// error's text) and gives false; the old file stays intact. `sizeHint` is updated for the next save.
bool SaveDocumentFile(const std::string& file, std::string_view saveError, std::size_t& sizeHint,
                      const std::function<void(TSpecStream&)>& write);

/// Throws SpecFormatError "Файл обрывается посреди строки" for a document whose text was cut.
[[noreturn]] void ThrowTruncated();

/// How a document reader goes on after comparing the stamp read with its current stamp.
enum class StampDecision { Current, Converted, Stop };

/// The same stamp as text: Current. An older stamp (VersionBefore): the conversion question
/// (a reading question), Converted on OK, Stop on Cancel. Any other stamp: the newer-file warning
/// and Stop. `convertQuestion` gets the stamp read and the current stamp, `newerWarning` the
/// current stamp and the stamp read. A stamp that is not a date throws SpecFormatError.
StampDecision CheckStamp(std::string_view stamp, std::string_view current,
                         std::string_view convertQuestion, std::string_view newerWarning);

}  // namespace ftf
