/*
 * Keeps one office process resident for the object's lifetime. The constructor starts it and makes
 * a Desktop over the context it returns, and the destructor ends it. Run loads a fresh copy of the
 * template hidden, writes the recorded cells, stores two CSV files and closes the document. It
 * adds each phase's time to FloorTimes. The helpers turn QStrings into OUStrings, local paths into
 * file URLs, and names with values into PropertyValues.
 */
#include "OfficeFloor.h"

#include "app/spreadsheet/libreoffice/OfficeProcess.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <map>

using namespace com::sun::star;
using rtl::OUString;

namespace bench {

namespace {

OUString ToOU(const QString& text) {
    // QString and OUString both hold UTF-16, so the code units are passed unchanged with the
    // length cast to sal_Int32.
    return OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), static_cast<sal_Int32>(text.size()));
}

// FullyEncoded percent-encodes non-ASCII characters in the path.
OUString Url(const QString& path) { return ToOU(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)); }

beans::PropertyValue Property(const char* name, const uno::Any& value) {
    beans::PropertyValue property;
    property.Name = OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

}  // namespace

struct OfficeFloor::Impl {
    // Impl keeps the UNO types out of the header; the process is built with default start options.
    nv::OfficeProcess process{nv::OfficeStartOptions{}};
    uno::Reference<frame::XDesktop2> desktop;
};

OfficeFloor::OfficeFloor() : impl_(std::make_unique<Impl>()) {
    impl_->desktop = frame::Desktop::create(impl_->process.Start());
}

// End runs in the destructor body, before the members, including the desktop reference, are
// destroyed.
OfficeFloor::~OfficeFloor() { impl_->process.End(); }

void OfficeFloor::Run(const QString& templateFile, const QString& workingCopy, const std::vector<RecordedCell>& cells,
                      const QString& outputFolder, FloorTimes& times) {
    QElapsedTimer clock;
    clock.start();
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(workingCopy);
    QFile::copy(templateFile, workingCopy);
    // Hidden loads the document without a window, and "_blank" opens it in a new frame.
    const beans::PropertyValue hidden[] = {Property("Hidden", uno::Any(true))};
    const uno::Sequence<beans::PropertyValue> load(hidden, 1);
    uno::Reference<lang::XComponent> document =
        impl_->desktop->loadComponentFromURL(Url(workingCopy), OUString::createFromAscii("_blank"), 0, load);
    // Load time includes the file copy.
    times.Load += clock.nsecsElapsed() / 1e9;

    clock.restart();
    uno::Reference<sheet::XSpreadsheetDocument> book(document, uno::UNO_QUERY_THROW);
    uno::Reference<container::XNameAccess> sheets(book->getSheets(), uno::UNO_QUERY_THROW);
    // Sheet references are cached per Run, so getByName is called once per sheet name for each
    // document.
    std::map<QString, uno::Reference<sheet::XSpreadsheet>> byName;
    for (const RecordedCell& cell : cells) {
        auto& sheet = byName[cell.Sheet];
        if (!sheet.is())
            sheet.set(sheets->getByName(ToOU(cell.Sheet)), uno::UNO_QUERY_THROW);
        // RecordedCell is 1-based and getCellByPosition takes a 0-based column, then row; row 1,
        // column 3 becomes (2, 0).
        uno::Reference<table::XCell> target = sheet->getCellByPosition(cell.Column - 1, cell.Row - 1);
        if (cell.IsText)
            target->setFormula(ToOU(cell.Text));
        else
            target->setValue(cell.Number);
    }
    times.Write += clock.nsecsElapsed() / 1e9;

    clock.restart();
    uno::Reference<frame::XStorable> storable(document, uno::UNO_QUERY_THROW);
    // Each pass stores one CSV, with the sheet number as the last filter option field. floor_1.csv
    // and floor_2.csv are overwritten for every report.
    for (int sheetNumber : {1, 2}) {
        const beans::PropertyValue csv[] = {
            Property("FilterName", uno::Any(OUString::createFromAscii("Text - txt - csv (StarCalc)"))),
            Property("Overwrite", uno::Any(true)),
            Property("FilterOptions",
                     uno::Any(ToOU(QStringLiteral("44,34,34,1,,0,false,true,false,false,false,%1").arg(sheetNumber))))};
        const uno::Sequence<beans::PropertyValue> store(csv, 3);
        storable->storeToURL(Url(outputFolder + QStringLiteral("/floor_%1.csv").arg(sheetNumber)), store);
    }
    times.Export += clock.nsecsElapsed() / 1e9;

    clock.restart();
    // The working copy is deleted after the close, and both steps count as close time.
    uno::Reference<util::XCloseable>(document, uno::UNO_QUERY_THROW)->close(true);
    QFile::remove(workingCopy);
    times.Close += clock.nsecsElapsed() / 1e9;
    // The report is counted only when every phase completes; a failed UNO_QUERY_THROW throws
    // before this line.
    ++times.Reports;
}

}  // namespace bench
