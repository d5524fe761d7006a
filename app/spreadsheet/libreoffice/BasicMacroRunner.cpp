/*
 * Runs a named workbook macro. It reads every Basic module of the document, locates the routine,
 * installs a temporary guard module in the same library, calls the guard and returns its error
 * text. When the library will not take the module, the macro is invoked directly instead.
 */
#include "app/spreadsheet/libreoffice/BasicMacroRunner.h"

#include "app/spreadsheet/SpreadsheetApplication.h"
#include "app/spreadsheet/libreoffice/BasicMacroLocator.h"
#include "app/spreadsheet/libreoffice/TemporaryBasicModule.h"
#include "app/spreadsheet/libreoffice/UnoText.h"
#include "common/ErrorInfo.h"

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XEmbeddedScripts.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>

#include <optional>

using namespace css;
using rtl::OUString;

namespace nv {

namespace {

// The sources of every Basic module of the document, library by library.
QList<BasicLibrarySource> DocumentBasicSources(const uno::Reference<lang::XComponent>& document) {
    QList<BasicLibrarySource> libraries;
    uno::Reference<document::XEmbeddedScripts> scripts(document, uno::UNO_QUERY);
    uno::Reference<script::XLibraryContainer> container(
        scripts.is() ? uno::Reference<script::XLibraryContainer>(scripts->getBasicLibraries(), uno::UNO_QUERY)
                     : uno::Reference<script::XLibraryContainer>());
    uno::Reference<container::XNameAccess> names(container, uno::UNO_QUERY);
    if (!names.is())
        return libraries;
    const uno::Sequence<OUString> libraryNames = names->getElementNames();
    for (const OUString& libraryName : libraryNames) {
        // Loads any library not loaded yet, so that its module sources can be read by name.
        if (!container->isLibraryLoaded(libraryName))
            container->loadLibrary(libraryName);
        BasicLibrarySource library{ToQ(libraryName), {}};
        uno::Reference<container::XNameAccess> modules(names->getByName(libraryName), uno::UNO_QUERY);
        if (modules.is()) {
            const uno::Sequence<OUString> moduleNames = modules->getElementNames();
            for (const OUString& moduleName : moduleNames) {
                OUString source;
                // A module element that is not a string leaves source empty, so that module
                // declares nothing.
                modules->getByName(moduleName) >>= source;
                library.modules.append(BasicModuleSource{ToQ(moduleName), ToQ(source)});
            }
        }
        libraries.append(library);
    }
    return libraries;
}

BasicMacroLocation Locate(const uno::Reference<lang::XComponent>& document, const QString& macroName) {
    const auto location = LocateBasicMacro(DocumentBasicSources(document), macroName);
    if (!location)
        RaiseError(err::SpreadsheetOperationFailed,
                   QStringLiteral("Не удаётся выполнить макрос \"%1\": макрос не найден в книге").arg(macroName));
    return *location;
}

}  // namespace

QString RunBasicMacro(const uno::Reference<lang::XComponent>& document, const QString& macroName) {
    const BasicMacroLocation location = Locate(document, macroName);
    const QString guardName = BasicMacroGuardModuleName();
    std::optional<TemporaryBasicModule> guard;
    try {
        uno::Reference<container::XNameContainer> modules = DocumentBasicModules(document, location.library, false);
        // A missing module container becomes a plain uno::Exception, so it takes the unguarded
        // path below.
        if (!modules.is())
            throw uno::Exception();
        guard.emplace(modules, guardName, BasicMacroGuardSource(location));
    } catch (const uno::RuntimeException&) {
        throw;
    } catch (const uno::Exception&) {
        // A library that takes no module of ours (protected): the macro runs unguarded.
        InvokeBasic(document, location);
        // Unguarded, no error text is available, so "" is returned, as for a macro that ran
        // through.
        return QString();
    }
    // The guard is called as Library.Guard.Guard because its function bears the module's name. The
    // macro's own Basic error comes back as this text, not as an exception.
    const QString text = InvokeBasic(document, BasicMacroLocation{location.library, guardName, guardName});
    guard->Remove();
    return text;
}

}  // namespace nv
