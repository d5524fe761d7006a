/*
 * Stores a spreadsheet document as PDF through the office's own Calc PDF export filter, then
 * checks the file on disk rather than trusting the store call alone.
 */
#include "app/spreadsheet/libreoffice/LoPdfExport.h"

#include "app/spreadsheet/SpreadsheetApplication.h"
#include "app/spreadsheet/libreoffice/UnoText.h"
#include "common/ErrorInfo.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XStorable.hpp>

#include <QFileInfo>
#include <QUrl>

namespace nv {

namespace uno = com::sun::star::uno;
namespace beans = com::sun::star::beans;
namespace frame = com::sun::star::frame;

QString ExportPrintedPagesAsPdf(const uno::Reference<com::sun::star::lang::XComponent>& document,
                                const QString& target) {
    beans::PropertyValue filter;
    filter.Name = "FilterName";
    filter.Value <<= rtl::OUString("calc_pdf_Export");
    beans::PropertyValue overwrite;
    overwrite.Name = "Overwrite";
    overwrite.Value <<= true;
    const beans::PropertyValue all[] = {filter, overwrite};
    const uno::Sequence<beans::PropertyValue> arguments(all, 2);
    uno::Reference<frame::XStorable> storable(document, uno::UNO_QUERY_THROW);
    // The office is given a percent-encoded file URL of the absolute path, so a relative target
    // resolves against this process's working directory.
    const QString absolute = QFileInfo(target).absoluteFilePath();
    storable->storeToURL(ToOU(QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)), arguments);
    // storeToURL can return without an exception and still leave no file, or an empty one; both
    // count as failure. The absolute path is returned, not target as given.
    if (!QFileInfo(absolute).isFile() || QFileInfo(absolute).size() == 0)
        RaiseError(err::SpreadsheetOperationFailed, QStringLiteral("Не удалось записать файл ") + target);
    return absolute;
}

}  // namespace nv
