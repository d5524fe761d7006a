/*
 * Drives LibreOffice Calc over UNO: a shared LoSession holds the office process, its component
 * context and desktop, and every application, workbook and sheet object reaches the office through
 * it. LoSpreadsheetApplication loads documents through the desktop into LoWorkbook objects, and a
 * LoWorksheet is only a name and size that queues cell assignments into its workbook. Those
 * assignments are written out by Flush, before saving, reading or setting Saved, selecting a
 * sheet, running a macro or changing visibility, either as one Basic macro call or cell by cell.
 * Office calls are wrapped in Guarded, which checks the session, applies a time limit and turns
 * UNO exceptions into VbErrors. SaveAs picks a filter per format and stores through a scratch
 * folder.
 */
#include "app/spreadsheet/libreoffice/LoSpreadsheetApplication.h"

#include "app/spreadsheet/CellAddress.h"
#include "app/spreadsheet/CellInput.h"
#include "app/spreadsheet/libreoffice/BasicMacroRunner.h"
#include "app/spreadsheet/libreoffice/CellBatch.h"
#include "app/spreadsheet/libreoffice/LoPdfExport.h"
#include "app/spreadsheet/libreoffice/MhtmlArchive.h"
#include "app/spreadsheet/libreoffice/OfficeProcess.h"
#include "app/spreadsheet/libreoffice/ScratchSave.h"
#include "app/spreadsheet/libreoffice/TemporaryBasicModule.h"
#include "app/spreadsheet/libreoffice/UnoText.h"
#include "common/ErrorInfo.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XEmbeddedScripts.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QUrl>


using namespace css;
using rtl::OUString;

namespace nv {

namespace {

// The file URL of a path, percent-encoded UTF-8, whatever locale this process runs in.
OUString FileUrl(const QString& path) {
    return ToOU(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// Builds one named argument for the office's load and store calls; the name goes through
// createFromAscii, so it must be plain ASCII.
beans::PropertyValue Property(const char* name, const uno::Any& value) {
    beans::PropertyValue property;
    property.Name = OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

// Options of the CSV filter: comma, double quote, windows-1251 (34), first
// line 1, no column formats, system language, then the export switches, and
// the 1-based sheet to write.
QString CsvFilterOptions(int sheetNumber) {
    // The sheet number fills %1, so for the second sheet the string ends in ",false,2".
    return QStringLiteral("44,34,34,1,,0,false,true,false,false,false,%1").arg(sheetNumber);
}

// Everything the objects of one application share: the office and its desktop.
struct LoSession {
    LibreOfficeOptions options;
    // Constructed with the start options only; StartLibreOfficeCalc starts it later and fills
    // context and desktop.
    OfficeProcess process;
    uno::Reference<uno::XComponentContext> context;
    uno::Reference<frame::XDesktop2> desktop;
    // Set once by End; from then on CheckAlive raises instead of letting a call reach a stopped
    // office.
    bool ended = false;

    explicit LoSession(const LibreOfficeOptions& o)
        : options(o), process(OfficeStartOptions{o.Headless, o.StartTimeout, std::chrono::milliseconds(10000), {}}) {}

    ~LoSession() {
        desktop.clear();
        context.clear();
        // ~OfficeProcess ends the office unless it was detached.
    }

    // Repeat calls do nothing because the flag is set first: after quit has ended the session, the
    // application's destructor calls End again and it returns at once.
    void End() {
        if (ended)
            return;
        ended = true;
        desktop.clear();
        context.clear();
        process.End();
    }

    void CheckAlive() const {
        if (ended)
            RaiseError(err::SpreadsheetUnavailable, QStringLiteral("Табличный процессор завершён"));
    }

    // Raises the VbError for a failed call into the office.
    [[noreturn]] void RaiseFromUno(const uno::Exception& e, const QString& what) {
        // Causes are tried in order: the time limit first, then a process that is no longer
        // running, and only then is the office's own message passed on as a failed operation.
        if (process.TimedOut())
            RaiseError(err::SpreadsheetUnavailable,
                       what + QStringLiteral(": табличный процессор не ответил за отведённое время"));
        if (!process.IsRunning())
            RaiseError(err::SpreadsheetUnavailable, what + QStringLiteral(": табличный процессор завершился"));
        RaiseError(err::SpreadsheetOperationFailed, what + QStringLiteral(": ") + ToQ(e.Message));
    }
};
using SessionRef = std::shared_ptr<LoSession>;

// Runs body under the time limit, turning office exceptions into VbErrors.
template <typename Body>
auto Guarded(LoSession& session, std::chrono::milliseconds limit, const QString& what, Body body) {
    // CheckAlive runs outside the try, so an ended session raises its own error without a time
    // limit being set. The time limit is a scoped object, lifted when body returns or throws. Only
    // uno::Exception is turned into a VbError here; other exceptions from body pass through.
    session.CheckAlive();
    try {
        OfficeProcess::CallTimeLimit timeLimit(session.process, limit);
        return body();
    } catch (const uno::Exception& e) {
        session.RaiseFromUno(e, what);
    }
}

class LoWorkbook;

// A handle on one sheet: it holds no office object, only its workbook, the sheet's name as the
// office spells it and the sheet's size, and each assignment is checked against that size and
// queued in the workbook.
class LoWorksheet : public Worksheet {
public:
    LoWorksheet(std::shared_ptr<LoWorkbook> book, QString name, SheetLimits limits)
        : book_(std::move(book)), name_(std::move(name)), limits_(limits) {}

    QString Name() const override { return name_; }
    // A cell the sheet does not have is refused here, in the assignment,
    // rather than when the collected cells are written.
    void SetCellText(int32_t row, int32_t column, const QString& text) override;
    void SetCellNumber(int32_t row, int32_t column, double value) override;

private:
    // Shared ownership keeps the workbook object alive while any sheet handle exists, even after
    // it is closed; Queue then raises through CheckOpen.
    std::shared_ptr<LoWorkbook> book_;
    QString name_;
    // Row and column counts read from the sheet's whole range when the handle was made.
    SheetLimits limits_;
};

// One loaded document. It owns the queue of pending cell writes and caches of format types and the
// date format key; Close clears document_, which is what IsOpen and CheckOpen test.
// enable_shared_from_this lets Worksheets hand the workbook to its sheets, so the object must be
// owned by a shared_ptr, as Open makes it.
class LoWorkbook : public Workbook, public std::enable_shared_from_this<LoWorkbook> {
public:
    LoWorkbook(SessionRef session, uno::Reference<lang::XComponent> document)
        : session_(std::move(session)), document_(std::move(document)) {}

    // The name is matched case-insensitively, but the handle keeps the office's spelling, since
    // WriteDirect later finds the sheet by exact name. Range addresses are 0-based and inclusive:
    // an end row of 99 and end column of 25 give limits of 100 rows and 26 columns.
    WorksheetRef Worksheets(const QString& name) override {
        CheckOpen();
        return Guarded(*session_, session_->options.CallTimeout, QStringLiteral("Worksheets"), [&]() -> WorksheetRef {
            uno::Reference<sheet::XSpreadsheetDocument> doc(document_, uno::UNO_QUERY_THROW);
            uno::Reference<container::XNameAccess> sheets(doc->getSheets(), uno::UNO_QUERY_THROW);
            const QString found = FindSheetName(sheets, name);
            if (found.isEmpty())
                RaiseError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
            uno::Reference<sheet::XCellRangeAddressable> range(sheets->getByName(ToOU(found)), uno::UNO_QUERY_THROW);
            const table::CellRangeAddress whole = range->getRangeAddress();
            return std::make_shared<LoWorksheet>(shared_from_this(), found,
                                                 SheetLimits{whole.EndRow + 1, whole.EndColumn + 1});
        });
    }

    void SaveAs(const QString& FileName, int32_t FileFormat, bool CreateBackup) override;

    // Queued cells are written first, since the modified flag only reflects what has reached the
    // office; the const_cast is needed because flushing changes the queue of this const object.
    bool saved() const override {
        CheckOpen();
        const_cast<LoWorkbook*>(this)->Flush();
        return Guarded(*session_, session_->options.CallTimeout, QStringLiteral("Saved"), [&] {
            uno::Reference<util::XModifiable> modifiable(document_, uno::UNO_QUERY_THROW);
            return !modifiable->isModified();
        });
    }

    // Flushing first means queued cells reach the document before the flag is set, not after it.
    void setSaved(bool value) override {
        CheckOpen();
        Flush();
        Guarded(*session_, session_->options.CallTimeout, QStringLiteral("Saved"), [&] {
            uno::Reference<util::XModifiable> modifiable(document_, uno::UNO_QUERY_THROW);
            modifiable->setModified(!value);
        });
    }

    void Close() override {
        pending_.clear();   // closing without saving: the pending cells do not matter
        // A document already gone, or an office already ended, is just forgotten: no call is made
        // into a stopped process.
        if (!document_.is() || session_->ended) {
            document_.clear();
            return;
        }
        // document_ is emptied before the office call, so the workbook counts as closed even if
        // closing raises.
        uno::Reference<lang::XComponent> document = std::move(document_);
        document_.clear();
        Guarded(*session_, session_->options.CallTimeout, QStringLiteral("Close"), [&] {
            // Closing is preferred; dispose is the fallback for a component without XCloseable.
            uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            else
                document->dispose();
        });
    }

    bool IsOpen() const { return document_.is(); }

    // Cell assignments wait here until something could observe them.
    void Queue(PendingCell cell) {
        CheckOpen();
        // Rows and columns are 1-based here; the office's 0-based position is only made when the
        // cell is written.
        if (cell.row < 1 || cell.column < 1)
            RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Неверный адрес ячейки"));
        pending_.push_back(std::move(cell));
        // The queue is bounded: the assignment that brings it to 20000 cells triggers a write, so
        // it never holds more than that.
        if (pending_.size() >= kMaxPendingCells)
            Flush();
    }
    void Flush();
    const uno::Reference<lang::XComponent>& Document() const { return document_; }

    // Formats: whether a format key is text, and the key of the date format
    // dates get (both looked up once per workbook).
    bool IsTextFormat(sal_Int32 key);
    bool IsDateFormat(sal_Int32 key);
    sal_Int32 DateFormatKey();

    // The active sheet of the workbook's view (1-based index).
    int ActiveSheetNumber();
    void SelectSheet(const QString& name);

    // Scans in the office's sheet order and returns the first case-insensitive match; an empty
    // result means none, which callers raise as Subscript out of range.
    static QString FindSheetName(const uno::Reference<container::XNameAccess>& sheets, const QString& name) {
        const uno::Sequence<OUString> names = sheets->getElementNames();
        for (const OUString& candidate : names)
            if (ToQ(candidate).compare(name, Qt::CaseInsensitive) == 0)
                return ToQ(candidate);
        return {};
    }

private:
    // The session is checked first, so an ended office reports itself unavailable rather than a
    // closed book.
    void CheckOpen() const {
        session_->CheckAlive();
        if (!document_.is())
            RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Книга закрыта"));
    }

    static constexpr size_t kMaxPendingCells = 20000;

    sal_Int16 FormatType(sal_Int32 key);
    bool WriteWithBasic(const std::vector<PendingCell>& cells, QString& failure);
    void WriteDirect(const std::vector<PendingCell>& cells);
    void StoreCsv(const QString& target);
    void StoreWebArchive(const QString& target);
    void StoreWorkbook(const QString& target);
    void StoreWithFilter(const QString& target, const char* filter, const QString& options = {});

    SessionRef session_;
    uno::Reference<lang::XComponent> document_;
    // Format key to the office's format type bits, filled lazily by FormatType.
    QHash<sal_Int32, sal_Int16> formatTypes_;
    std::vector<PendingCell> pending_;
    // Negative until DateFormatKey has looked the key up.
    sal_Int32 dateFormatKey_ = -1;
};

void LoWorksheet::SetCellText(int32_t row, int32_t column, const QString& text) {
    CheckCellAddress(name_, row, column, limits_);
    book_->Queue(PendingText(name_, row, column, text));
}

void LoWorksheet::SetCellNumber(int32_t row, int32_t column, double value) {
    CheckCellAddress(name_, row, column, limits_);
    book_->Queue(PendingNumber(name_, row, column, value));
}

// The queue is swapped out before writing, so it is left empty whether the write succeeds or
// raises; cells of a failed batch are not queued again. A batch is bounded by SaveTimeout, not
// CallTimeout.
void LoWorkbook::Flush() {
    if (pending_.empty())
        return;
    std::vector<PendingCell> cells;
    cells.swap(pending_);
    Guarded(*session_, session_->options.SaveTimeout, QStringLiteral("Cells"), [&] {
        QString failure;
        bool written = false;
        try {
            // With batching off, or when WriteWithBasic finds no module container, the cells go
            // through WriteDirect.
            written = session_->options.BatchCellWrites && WriteWithBasic(cells, failure);
        } catch (const uno::RuntimeException&) {
            throw;   // the office is gone or refuses: no second way helps
        } catch (const uno::Exception&) {
            written = false;   // no Basic here (a protected library, say): write cell by cell
        }
        // A non-empty failure means the macro ran but reported a problem; it is raised with the
        // cells named, without a second pass through WriteDirect.
        if (!written)
            WriteDirect(cells);
        else if (!failure.isEmpty())
            RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Не удалось записать ячейки: ") +
                                                            CellWriterFailureText(cells, failure));
    });
}

// Sends the whole batch as parallel arrays of sheet, row, column, kind, text and number, plus one
// date format key, to a Basic routine added to the document's Standard library for this call;
// returns false only when that library yields no module container.
bool LoWorkbook::WriteWithBasic(const std::vector<PendingCell>& cells, QString& failure) {
    uno::Reference<container::XNameContainer> modules = DocumentBasicModules(document_, QStringLiteral("Standard"), true);
    if (!modules.is())
        return false;
    const QString moduleName = CellWriterModuleName();
    // The module exists only for this call; Remove takes it out again once the macro has returned.
    TemporaryBasicModule writer(modules, moduleName, CellWriterSource());

    const sal_Int32 count = static_cast<sal_Int32>(cells.size());
    uno::Sequence<OUString> sheets(count), texts(count);
    uno::Sequence<sal_Int32> rows(count), columns(count);
    uno::Sequence<sal_Int16> kinds(count);
    uno::Sequence<double> numbers(count);
    bool anyDate = false;
    for (sal_Int32 i = 0; i < count; ++i) {
        const PendingCell& cell = cells[static_cast<size_t>(i)];
        sheets.getArray()[i] = ToOU(cell.sheet);
        texts.getArray()[i] = ToOU(cell.text);
        rows.getArray()[i] = cell.row;
        columns.getArray()[i] = cell.column;
        kinds.getArray()[i] = cell.kind;
        numbers.getArray()[i] = cell.number;
        anyDate = anyDate || cell.kind == PendingCell::Date;
    }
    const uno::Any arguments[] = {uno::Any(sheets), uno::Any(rows),  uno::Any(columns),
                                  uno::Any(kinds),  uno::Any(texts), uno::Any(numbers),
                                  uno::Any(anyDate ? DateFormatKey() : sal_Int32(0))};
    // The module name is also the routine name. The routine's result is the failure text, and
    // Flush treats an empty one as success.
    failure = InvokeBasic(document_, BasicMacroLocation{QStringLiteral("Standard"), moduleName, moduleName},
                          uno::Sequence<uno::Any>(arguments, 7));
    writer.Remove();
    return true;
}

// Writes cell by cell, reusing the sheet reference while consecutive cells name the same sheet, so
// a batch grouped by sheet costs one getByName per sheet.
void LoWorkbook::WriteDirect(const std::vector<PendingCell>& cells) {
    uno::Reference<sheet::XSpreadsheetDocument> doc(document_, uno::UNO_QUERY_THROW);
    uno::Reference<container::XNameAccess> sheets(doc->getSheets(), uno::UNO_QUERY_THROW);
    QString sheetName;
    uno::Reference<sheet::XSpreadsheet> sheet;
    for (const PendingCell& pending : cells) {
        try {
            if (!sheet.is() || pending.sheet != sheetName) {
                sheet.set(sheets->getByName(ToOU(pending.sheet)), uno::UNO_QUERY_THROW);
                sheetName = pending.sheet;
            }
            // The office counts from 0: row 1, column 1 becomes position (0, 0), with the column
            // given first.
            uno::Reference<table::XCell> cell = sheet->getCellByPosition(pending.column - 1, pending.row - 1);
            // Empty, Text and PlainNumber need no format lookup and go straight on to the next
            // cell.
            switch (pending.kind) {
            case PendingCell::Empty:
                cell->setFormula(OUString());
                continue;
            case PendingCell::Text:
                uno::Reference<text::XText>(cell, uno::UNO_QUERY_THROW)->setString(ToOU(pending.text));
                continue;
            case PendingCell::PlainNumber:
                cell->setValue(pending.number);
                continue;
            default:
                break;
            }
            // Only a text that would become something else needs the cell's format.
            uno::Reference<beans::XPropertySet> properties(cell, uno::UNO_QUERY_THROW);
            sal_Int32 formatKey = 0;
            properties->getPropertyValue(OUString("NumberFormat")) >>= formatKey;
            // In a cell formatted as text, formula, number and date entries alike are stored as
            // their text.
            if (IsTextFormat(formatKey)) {
                uno::Reference<text::XText>(cell, uno::UNO_QUERY_THROW)->setString(ToOU(pending.text));
            } else if (pending.kind == PendingCell::Formula) {
                cell->setFormula(ToOU(pending.text));
            } else {
                cell->setValue(pending.number);
                // A date is stored as its serial number, and the DD.MM.YYYY format is applied only
                // when the cell's current format is not a date format, so an existing date format
                // is kept.
                if (pending.kind == PendingCell::Date && !IsDateFormat(formatKey))
                    properties->setPropertyValue(OUString("NumberFormat"), uno::Any(DateFormatKey()));
            }
        } catch (const uno::Exception& e) {
            // The cell the office refused is named in the error.
            session_->RaiseFromUno(e, QStringLiteral("Не удалось записать ячейку: ") +
                                          CellPlaceText(pending.sheet, pending.row, pending.column));
        }
    }
}

// The first lookup of a key asks the office for the format's Type property, later ones read
// formatTypes_. A null format raises through UNO_SET_THROW; a Type that cannot be read as a short
// caches 0, for which IsTextFormat and IsDateFormat both say no.
sal_Int16 LoWorkbook::FormatType(sal_Int32 key) {
    auto it = formatTypes_.constFind(key);
    if (it != formatTypes_.constEnd())
        return *it;
    uno::Reference<util::XNumberFormatsSupplier> supplier(document_, uno::UNO_QUERY_THROW);
    uno::Reference<beans::XPropertySet> format(supplier->getNumberFormats()->getByKey(key), uno::UNO_SET_THROW);
    sal_Int16 type = 0;
    format->getPropertyValue(OUString("Type")) >>= type;
    formatTypes_.insert(key, type);
    return type;
}

bool LoWorkbook::IsTextFormat(sal_Int32 key) { return (FormatType(key) & util::NumberFormat::TEXT) != 0; }

// Type is a bit set, so a combined date and time type also counts as a date.
bool LoWorkbook::IsDateFormat(sal_Int32 key) { return (FormatType(key) & util::NumberFormat::DATE) != 0; }

// Looks the DD.MM.YYYY code up under the ru-RU locale and adds it when the document lacks it; the
// key is cached, so the office is asked at most once per workbook object.
sal_Int32 LoWorkbook::DateFormatKey() {
    if (dateFormatKey_ >= 0)
        return dateFormatKey_;
    uno::Reference<util::XNumberFormatsSupplier> supplier(document_, uno::UNO_QUERY_THROW);
    uno::Reference<util::XNumberFormats> formats = supplier->getNumberFormats();
    const lang::Locale russian(OUString("ru"), OUString("RU"), OUString());
    const OUString code = OUString("DD.MM.YYYY");
    dateFormatKey_ = formats->queryKey(code, russian, false);
    if (dateFormatKey_ < 0)
        dateFormatKey_ = formats->addNew(code, russian);
    return dateFormatKey_;
}

// Without a spreadsheet view the first sheet is assumed. Otherwise the active sheet's name is
// matched in index order, so the third sheet gives 3; a name not found also gives 1.
int LoWorkbook::ActiveSheetNumber() {
    uno::Reference<frame::XModel> model(document_, uno::UNO_QUERY_THROW);
    uno::Reference<sheet::XSpreadsheetView> view(model->getCurrentController(), uno::UNO_QUERY);
    if (!view.is())
        return 1;
    uno::Reference<sheet::XSpreadsheetDocument> doc(document_, uno::UNO_QUERY_THROW);
    uno::Reference<container::XIndexAccess> sheets(doc->getSheets(), uno::UNO_QUERY_THROW);
    const OUString active = uno::Reference<container::XNamed>(view->getActiveSheet(), uno::UNO_QUERY_THROW)->getName();
    for (sal_Int32 i = 0; i < sheets->getCount(); ++i)
        if (uno::Reference<container::XNamed>(sheets->getByIndex(i), uno::UNO_QUERY_THROW)->getName() == active)
            return i + 1;
    return 1;
}

// Flushes first, so queued cells reach the document before the view changes; unlike
// ActiveSheetNumber, a missing view raises here.
void LoWorkbook::SelectSheet(const QString& name) {
    CheckOpen();
    Flush();
    Guarded(*session_, session_->options.CallTimeout, QStringLiteral("Select"), [&] {
        uno::Reference<sheet::XSpreadsheetDocument> doc(document_, uno::UNO_QUERY_THROW);
        uno::Reference<container::XNameAccess> sheets(doc->getSheets(), uno::UNO_QUERY_THROW);
        const QString found = FindSheetName(sheets, name);
        if (found.isEmpty())
            RaiseError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        uno::Reference<frame::XModel> model(document_, uno::UNO_QUERY_THROW);
        uno::Reference<sheet::XSpreadsheetView> view(model->getCurrentController(), uno::UNO_QUERY_THROW);
        view->setActiveSheet(uno::Reference<sheet::XSpreadsheet>(sheets->getByName(ToOU(found)), uno::UNO_QUERY_THROW));
    });
}

void LoWorkbook::StoreWithFilter(const QString& target, const char* filter, const QString& options) {
    const beans::PropertyValue all[] = {
        Property("FilterName", uno::Any(OUString::createFromAscii(filter))),
        Property("Overwrite", uno::Any(true)),
        Property("FilterOptions", uno::Any(ToOU(options))),
    };
    // All three properties are built, but the sequence takes only the first two when options is
    // empty, so FilterOptions is passed only when set.
    const uno::Sequence<beans::PropertyValue> arguments(all, options.isEmpty() ? 2 : 3);
    uno::Reference<frame::XStorable> storable(document_, uno::UNO_QUERY_THROW);
    // storeToURL writes a copy and leaves the document's own location as it was.
    storable->storeToURL(FileUrl(target), arguments);
}

void LoWorkbook::StoreCsv(const QString& target) {
    // The CSV filter names its file after the sheet it writes: the one file it made is taken.
    StoreThroughScratch(target, [&](const QString& scratch) {
        StoreWithFilter(scratch + QStringLiteral("/sheet.csv"), "Text - txt - csv (StarCalc)",
                        CsvFilterOptions(ActiveSheetNumber()));
        const QFileInfoList written = QDir(scratch).entryInfoList({QStringLiteral("*.csv")}, QDir::Files);
        // Exactly one .csv file must appear in the scratch folder; none or several is a failure.
        // The lambda returns the file it found to StoreThroughScratch.
        if (written.size() != 1)
            RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Не удалось записать файл ") + target);
        return written.front().absoluteFilePath();
    });
}

void LoWorkbook::StoreWebArchive(const QString& target) {
    StoreThroughScratch(target, [&](const QString& scratch) {
        // Short names of our own in the scratch folder: the target's name may
        // be as long as a name can be, and the office adds to it (images,
        // its lock file ".~lock.<name>#").
        const QString page = scratch + QStringLiteral("/page.html");
        StoreWithFilter(page, "HTML (StarCalc)");
        // The HTML page and whatever the export wrote beside it are folded into one MHTML byte
        // array, written in full into the scratch folder.
        const QByteArray archive = MhtmlFromHtmlExport(page);
        const QString written = scratch + QStringLiteral("/archive.mht");
        QFile file(written);
        if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size() || !file.flush())
            RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Не удалось записать файл ") + target);
        return written;
    });
}

void LoWorkbook::StoreWorkbook(const QString& target) {
    StoreThroughScratch(target, [&](const QString& scratch) {
        // A fixed scratch name with the .xlsm suffix, so the target's own name plays no part in
        // what the office writes.
        const QString written = scratch + QStringLiteral("/workbook.xlsm");
        StoreWithFilter(written, "Calc MS Excel 2007 VBA XML");
        return written;
    });
}

void LoWorkbook::SaveAs(const QString& FileName, int32_t FileFormat, bool CreateBackup) {
    CheckOpen();
    // Flushes before checking the format, so even a refused format still writes the queued cells.
    Flush();
    // Four formats are accepted; any other raises before anything on disk is touched.
    if (FileFormat != xl::xlCSV && FileFormat != xl::xlWebArchive && FileFormat != xl::xlOpenXMLWorkbookMacroEnabled &&
        FileFormat != xl::xlPDF)
        RaiseError(err::SpreadsheetOperationFailed,
                   QStringLiteral("Формат файла %1 не поддерживается").arg(FileFormat));
    const QString target = QFileInfo(FileName).absoluteFilePath();
    // An older .bak is removed first, then the existing file is renamed to it, so the new file is
    // written where the old one was.
    if (CreateBackup && QFileInfo::exists(target)) {
        QFile::remove(target + QStringLiteral(".bak"));
        QFile::rename(target, target + QStringLiteral(".bak"));
    }
    // Each branch stores into a scratch folder through StoreThroughScratch, and SaveTimeout bounds
    // the whole store.
    Guarded(*session_, session_->options.SaveTimeout, QStringLiteral("SaveAs"), [&] {
        switch (FileFormat) {
        case xl::xlCSV:
            StoreCsv(target);
            break;
        case xl::xlWebArchive:
            StoreWebArchive(target);
            break;
        case xl::xlPDF:
            // ExportPrintedPagesAsPdf returns the absolute path of the report it wrote, which is
            // the file StoreThroughScratch is given.
            StoreThroughScratch(target, [&](const QString& scratch) {
                return ExportPrintedPagesAsPdf(document_, scratch + QStringLiteral("/report.pdf"));
            });
            break;
        // Reached only by xlOpenXMLWorkbookMacroEnabled, after the format check above.
        default:
            StoreWorkbook(target);
            break;
        }
    });
}

// Owns the session together with its workbooks and is its own workbook collection through private
// inheritance, so Workbooks returns this. Workbooks are kept in opening order; the most recent one
// still open is the active one.
class LoSpreadsheetApplication : public SpreadsheetApplication, private WorkbookCollection {
public:
    explicit LoSpreadsheetApplication(SessionRef session) : session_(std::move(session)) {}

    ~LoSpreadsheetApplication() override {
        // A visible office belongs to the user now; any other one ends with us.
        if (visible_) {
            session_->process.Detach();
            return;
        }
        // Each open book is closed with its errors swallowed, since a destructor must not throw;
        // End then stops the office.
        for (auto& book : books_)
            if (book->IsOpen() && !session_->ended) {
                try {
                    book->Close();
                } catch (...) {
                }
            }
        session_->End();
    }

    WorkbookCollection& Workbooks() override { return *this; }

    // The macro runs in the active workbook after every open workbook's queue has been written, so
    // it sees all assignments. MacroTimeout bounds the run, and an empty failure text means
    // success.
    void Run(const QString& macroName) override {
        auto book = ActiveBook();
        FlushAll();
        const QString failure = Guarded(*session_, session_->options.MacroTimeout, QStringLiteral("Run"), [&] {
            return RunBasicMacro(book->Document(), macroName);
        });
        if (!failure.isEmpty())
            RaiseError(err::SpreadsheetOperationFailed,
                       QStringLiteral("Ошибка в макросе \"%1\": %2").arg(macroName, failure));
    }

    void SelectSheet(const QString& name) override { ActiveBook()->SelectSheet(name); }

    bool Visible() const override { return visible_; }

    void setVisible(bool value) override {
        FlushAll();
        // In headless mode visible_ stays false, so the destructor still ends the office.
        visible_ = value && !session_->options.Headless;
        if (session_->options.Headless) {
            // No window can be shown: the workbooks handed to the user are
            // kept in their files, so the result outlives this office.
            if (value)
                for (auto& book : books_)
                    if (book->IsOpen())
                        Guarded(*session_, session_->options.SaveTimeout, QStringLiteral("Visible"), [&] {
                            uno::Reference<frame::XStorable>(book->Document(), uno::UNO_QUERY_THROW)->store();
                        });
            return;
        }
        for (auto& book : books_)
            if (book->IsOpen())
                Guarded(*session_, session_->options.CallTimeout, QStringLiteral("Visible"), [&] {
                    ContainerWindow(*book)->setVisible(value);
                });
    }

    // Does nothing when headless; otherwise raises the active book's frame window, when it is a
    // top window.
    void BringToFront() override {
        if (session_->options.Headless)
            return;
        auto book = ActiveBook();
        Guarded(*session_, session_->options.CallTimeout, QStringLiteral("BringToFront"), [&] {
            uno::Reference<awt::XTopWindow> top(ContainerWindow(*book), uno::UNO_QUERY);
            if (top.is())
                top->toFront();
        });
    }

    // Closes every book, clears visible_ so the destructor will not detach, and ends the office; a
    // second quit returns at once.
    void quit() override {
        if (session_->ended)
            return;
        Close();
        visible_ = false;
        session_->End();
    }

private:
    // The file must exist on disk before the office is asked. Each document is loaded writable
    // into a new frame (_blank), bounded by LoadTimeout.
    WorkbookRef Open(const QString& fileName) override {
        if (!QFileInfo::exists(fileName))
            RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Файл не найден: ") + fileName);
        return Guarded(*session_, session_->options.LoadTimeout, QStringLiteral("Open"), [&]() -> WorkbookRef {
            const beans::PropertyValue all[] = {
                Property("Hidden", uno::Any(true)),
                Property("MacroExecutionMode", uno::Any(document::MacroExecMode::ALWAYS_EXECUTE_NO_WARN)),
                Property("ReadOnly", uno::Any(false)),
            };
            const uno::Sequence<beans::PropertyValue> arguments(all, 3);
            uno::Reference<lang::XComponent> document =
                session_->desktop->loadComponentFromURL(FileUrl(fileName), OUString("_blank"), 0, arguments);
            // Anything loaded that is not a spreadsheet is closed again before raising, so it does
            // not stay open in the office.
            if (!uno::Reference<sheet::XSpreadsheetDocument>(document, uno::UNO_QUERY).is()) {
                if (document.is())
                    uno::Reference<util::XCloseable>(document, uno::UNO_QUERY_THROW)->close(true);
                RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Не удалось открыть книгу ") + fileName);
            }
            auto book = std::make_shared<LoWorkbook>(session_, document);
            // Appended last, so the new book becomes the active one.
            books_.append(book);
            // When the application is visible, a newly loaded book is shown even though it was
            // loaded hidden.
            if (visible_)
                ContainerWindow(*book)->setVisible(true);
            return book;
        });
    }

    // Closes every open book and forgets them all, so ActiveBook raises until another book is
    // opened.
    void Close() override {
        for (auto& book : books_)
            if (book->IsOpen())
                book->Close();
        books_.clear();
    }

    void FlushAll() {
        for (auto& book : books_)
            if (book->IsOpen())
                book->Flush();
    }

    // Searches from the newest entry: the most recently opened book that is still open. Closed
    // books stay in the list until Close clears it.
    std::shared_ptr<LoWorkbook> ActiveBook() {
        session_->CheckAlive();
        for (auto it = books_.crbegin(); it != books_.crend(); ++it)
            if ((*it)->IsOpen())
                return *it;
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Нет открытой книги"));
    }

    // The window of the frame showing the book; a document that is not a model raises through
    // UNO_QUERY_THROW.
    static uno::Reference<awt::XWindow> ContainerWindow(LoWorkbook& book) {
        uno::Reference<frame::XModel> model(book.Document(), uno::UNO_QUERY_THROW);
        return model->getCurrentController()->getFrame()->getContainerWindow();
    }

public:
    long ProcessId() const { return session_->ended ? -1 : static_cast<long>(session_->process.Pid()); }

private:
    SessionRef session_;
    QList<std::shared_ptr<LoWorkbook>> books_;
    bool visible_ = false;
};

}  // namespace

// No display is assumed when both DISPLAY and WAYLAND_DISPLAY are empty or unset; otherwise the
// office's program folder must hold at least one libvclplug_*.so library.
bool OfficeCanShowWindows() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const QDir program(QStringLiteral(ATREVO_OFFICE_PROGRAM_DIR));
    const QStringList plugins = program.entryList({QStringLiteral("libvclplug_*.so")}, QDir::Files);
    return !plugins.isEmpty();
}

long OfficeProcessId(const SpreadsheetApplication& app) {
    const auto* office = dynamic_cast<const LoSpreadsheetApplication*>(&app);
    return office ? office->ProcessId() : -1;
}

SpreadsheetApplicationRef StartLibreOfficeCalc(const LibreOfficeOptions& options) {
    LibreOfficeOptions effective = options;
    // Headless is forced whenever no window can be shown, whatever the caller asked.
    if (!OfficeCanShowWindows())
        effective.Headless = true;
    auto session = std::make_shared<LoSession>(effective);
    session->context = session->process.Start();
    try {
        // Creating the desktop is bounded by CallTimeout; on failure the office is ended before
        // raising, so no process is left behind.
        OfficeProcess::CallTimeLimit limit(session->process, effective.CallTimeout);
        session->desktop = frame::Desktop::create(session->context);
    } catch (const uno::Exception& e) {
        session->End();
        RaiseError(err::SpreadsheetUnavailable,
                   QStringLiteral("Не удалось запустить табличный процессор: ") + ToQ(e.Message));
    }
    return std::make_shared<LoSpreadsheetApplication>(session);
}

}  // namespace nv
