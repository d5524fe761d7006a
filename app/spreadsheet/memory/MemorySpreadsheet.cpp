/*
 * Holds workbooks entirely in memory for tests, copying them from contents registered under file
 * names or from a default content. MemoryWorksheet handles write cells through Store, which checks
 * the address, erases the cell on an empty value and marks the book changed. The application keeps
 * every workbook it opened. The newest one still open is the active one: Run passes it to the
 * registered macro, and SelectSheet moves its active sheet, which SaveAs later records. quit
 * closes every book and blocks any further Open.
 */
#include "app/spreadsheet/memory/MemorySpreadsheet.h"

#include "common/ErrorInfo.h"

#include <QFile>
#include <QFileInfo>

namespace nv {

namespace {

// Keeps only its workbook and the sheet name, and looks the sheet up again on every access, so a
// handle used after the book is closed raises an error instead of touching old content.
class MemoryWorksheet : public Worksheet {
public:
    MemoryWorksheet(std::shared_ptr<MemoryWorkbook> book, QString name)
        : book_(std::move(book)), name_(std::move(name)) {}

    QString Name() const override { return name_; }

    void SetCellText(int32_t row, int32_t column, const QString& text) override {
        MemorySheetContent& sheet = Content();
        MemoryCell cell;
        // For example, "'007" in a text-formatted cell is stored as Text "007". A lone "'" becomes
        // empty, so the cell is erased.
        if (sheet.textFormatted.contains({row, column})) {
            // The text as given, but for a leading apostrophe, which the office drops here too.
            cell.text = text.startsWith(QLatin1Char('\'')) ? text.mid(1) : text;
            cell.kind = cell.text.isEmpty() ? CellInput::Kind::Empty : CellInput::Kind::Text;
        } else {
            // Other cells take the kind, text and number that InterpretCellInput decides.
            const CellInput input = InterpretCellInput(text);
            cell.kind = input.kind;
            cell.text = input.text;
            cell.number = input.number;
        }
        Store(sheet, row, column, cell);
    }

    void SetCellNumber(int32_t row, int32_t column, double value) override {
        MemoryCell cell;
        cell.kind = CellInput::Kind::Number;
        cell.number = value;
        Store(Content(), row, column, cell);
    }

private:
    MemorySheetContent& Content() {
        // The open check comes first, so a closed book reports the closed-book error even for a
        // sheet name that does not exist.
        if (!book_->IsOpen())
            RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Книга закрыта"));
        MemorySheetContent* sheet = book_->Content().Sheet(name_);
        if (!sheet)
            RaiseError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return *sheet;
    }

    void Store(MemorySheetContent& sheet, int32_t row, int32_t column, const MemoryCell& cell) {
        // The address is checked before anything changes, so a refused cell leaves both the cells
        // and the saved flag untouched.
        CheckCellAddress(sheet.name, row, column, sheet.limits);
        // An Empty kind removes the entry, so the map holds only cells that have content.
        if (cell.kind == CellInput::Kind::Empty)
            sheet.cells.erase({row, column});
        else
            sheet.cells[{row, column}] = cell;
        // Every store clears the saved flag, even one that writes the value the cell already had.
        book_->MarkChanged();
    }

    std::shared_ptr<MemoryWorkbook> book_;
    QString name_;
};

}  // namespace

MemoryWorkbookContent MemoryWorkbookContent::WithSheets(const QStringList& names) {
    MemoryWorkbookContent content;
    for (const QString& name : names)
        content.sheets.append(MemorySheetContent{name, {}, {}});
    return content;
}

// The match ignores case, and the first match wins: "sheet1" finds "Sheet1".
MemorySheetContent* MemoryWorkbookContent::Sheet(const QString& name) {
    for (MemorySheetContent& sheet : sheets)
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return &sheet;
    return nullptr;
}

const MemorySheetContent* MemoryWorkbookContent::Sheet(const QString& name) const {
    return const_cast<MemoryWorkbookContent*>(this)->Sheet(name);
}

MemoryWorkbook::MemoryWorkbook(MemorySpreadsheetApplication& app, QString fileName, MemoryWorkbookContent content)
    : app_(app), fileName_(std::move(fileName)), content_(std::move(content)) {}

WorksheetRef MemoryWorkbook::Worksheets(const QString& name) {
    if (!open_)
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Книга закрыта"));
    if (!content_.Sheet(name))
        RaiseError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    // The handle takes the stored name, so its case follows the workbook rather than the argument.
    return std::make_shared<MemoryWorksheet>(shared_from_this(), content_.Sheet(name)->name);
}

void MemoryWorkbook::SaveAs(const QString& FileName, int32_t FileFormat, bool CreateBackup) {
    if (!open_)
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Книга закрыта"));
    // Only these four formats are accepted. Any other raises before a file is touched.
    if (FileFormat != xl::xlCSV && FileFormat != xl::xlWebArchive && FileFormat != xl::xlOpenXMLWorkbookMacroEnabled &&
        FileFormat != xl::xlPDF)
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Формат файла не поддерживается"));
    // QList::value gives a default entry when activeSheet is out of range, so the placeholder and
    // the recorded ActiveSheet are then empty.
    const QString active = content_.sheets.value(content_.activeSheet).name;
    // A placeholder file, so that callers find what they saved.
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Не удалось записать файл ") + FileName);
    file.write(active.toUtf8());
    // The save is recorded only after the file could be opened for writing.
    app_.Saves.append(MemorySave{FileName, FileFormat, CreateBackup, active});
}

// Close only clears the open flag. The content stays readable through Content() for the test's
// checks.
void MemoryWorkbook::Close() { open_ = false; }

void MemorySpreadsheetApplication::RegisterWorkbook(const QString& fileName, MemoryWorkbookContent content) {
    // Registering the same file name again replaces the earlier content.
    registered_.insert(fileName, std::move(content));
}

void MemorySpreadsheetApplication::RegisterMacro(const QString& name, Macro macro) {
    macros_.insert(name, std::move(macro));
}

WorkbookRef MemorySpreadsheetApplication::Open(const QString& fileName) {
    if (Quit)
        RaiseError(err::SpreadsheetUnavailable, QStringLiteral("Приложение завершено"));
    auto it = registered_.constFind(fileName);
    // Registered contents take precedence. The default is used only for an unregistered name whose
    // file exists on disk.
    const bool byDefault = it == registered_.constEnd() && default_ && QFileInfo::exists(fileName);
    if (it == registered_.constEnd() && !byDefault)
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Не удалось открыть файл ") + fileName);
    // Each Open gets its own copy of the content, so two opens of one file give independent
    // workbooks and leave the registration unchanged.
    auto book = std::make_shared<MemoryWorkbook>(*this, fileName, byDefault ? *default_ : *it);
    opened_.append(book);
    return book;
}

void MemorySpreadsheetApplication::Close() {
    for (const auto& book : opened_)
        book->Close();
}

std::shared_ptr<MemoryWorkbook> MemorySpreadsheetApplication::ActiveWorkbook() const {
    // Searches from the newest opened workbook backwards.
    for (auto it = opened_.crbegin(); it != opened_.crend(); ++it)
        if ((*it)->IsOpen())
            return *it;
    return nullptr;
}

void MemorySpreadsheetApplication::Run(const QString& macroName) {
    auto book = ActiveWorkbook();
    auto it = macros_.constFind(macroName);
    // Both a missing book and an unknown macro raise before anything is recorded. The name is
    // recorded before the macro runs, so a macro that raises is still listed.
    if (!book || it == macros_.constEnd())
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Макрос не найден: ") + macroName);
    MacrosRun.append(macroName);
    (*it)(*book);
}

void MemorySpreadsheetApplication::SelectSheet(const QString& name) {
    auto book = ActiveWorkbook();
    if (!book)
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Нет открытой книги"));
    MemoryWorkbookContent& content = book->Content();
    // The name match ignores case. The index set here is what SaveAs reads as the active sheet.
    for (int i = 0; i < content.sheets.size(); ++i) {
        if (content.sheets[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            content.activeSheet = i;
            return;
        }
    }
    RaiseError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

void MemorySpreadsheetApplication::quit() {
    // Workbooks are closed before Quit is set. From then on, Open raises.
    Close();
    Quit = true;
}

}  // namespace nv
