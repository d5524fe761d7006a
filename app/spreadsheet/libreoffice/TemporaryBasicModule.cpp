/*
 * Calls Basic routines stored in a document, and keeps a module of ours in one of the document's
 * Basic libraries only while a call needs it. DocumentBasicModules finds the library, creating it
 * on request, loads it and returns its module container. TemporaryBasicModule inserts the source
 * into that container when constructed and takes it out again on Remove() or on destruction.
 * InvokeBasic runs a routine through the document's script provider, using the script URI that the
 * routine location builds.
 */
#include "app/spreadsheet/libreoffice/TemporaryBasicModule.h"

#include "app/spreadsheet/libreoffice/UnoText.h"

#include <com/sun/star/document/XEmbeddedScripts.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/XScript.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/XScriptProviderSupplier.hpp>

using namespace css;
using rtl::OUString;

namespace nv {

QString InvokeBasic(const uno::Reference<lang::XComponent>& document, const BasicMacroLocation& routine,
                    const uno::Sequence<uno::Any>& arguments) {
    // UNO_QUERY_THROW makes a document that offers no script provider raise an exception here
    // instead of going on with a null reference.
    uno::Reference<script::provider::XScriptProviderSupplier> supplier(document, uno::UNO_QUERY_THROW);
    uno::Reference<script::provider::XScript> script = supplier->getScriptProvider()->getScript(ToOU(routine.ScriptUri()));
    uno::Sequence<sal_Int16> outIndex;
    uno::Sequence<uno::Any> outArgs;
    OUString result;
    // If the routine returns something other than a string, the extraction fails and result stays
    // empty, so the caller gets an empty QString.
    script->invoke(arguments, outIndex, outArgs) >>= result;
    return ToQ(result);
}

uno::Reference<container::XNameContainer> DocumentBasicModules(const uno::Reference<lang::XComponent>& document,
                                                               const QString& library, bool create) {
    uno::Reference<document::XEmbeddedScripts> scripts(document, uno::UNO_QUERY);
    if (!scripts.is())
        return {};
    uno::Reference<script::XLibraryContainer> libraries(scripts->getBasicLibraries(), uno::UNO_QUERY);
    if (!libraries.is())
        return {};
    const OUString name = ToOU(library);
    if (!libraries->hasByName(name)) {
        if (!create)
            return {};
        libraries->createLibrary(name);
    }
    if (!libraries->isLibraryLoaded(name))
        libraries->loadLibrary(name);
    return uno::Reference<container::XNameContainer>(libraries->getByName(name), uno::UNO_QUERY);
}

TemporaryBasicModule::TemporaryBasicModule(uno::Reference<container::XNameContainer> modules, const QString& name,
                                           const QString& source)
    : modules_(std::move(modules)), name_(ToOU(name)) {
    // insertByName refuses a name that is already present, so a module left under our name is
    // removed first.
    if (modules_->hasByName(name_))
        modules_->removeByName(name_);
    modules_->insertByName(name_, uno::Any(ToOU(source)));
}

TemporaryBasicModule::~TemporaryBasicModule() {
    if (!removed_) {
        // Failures are swallowed because a destructor may be running while another exception
        // unwinds.
        try {
            modules_->removeByName(name_);
        } catch (...) {
        }
    }
}

void TemporaryBasicModule::Remove() {
    // The flag is set before the removal, so if removeByName throws, the destructor does not try a
    // second time.
    removed_ = true;
    modules_->removeByName(name_);
}

}  // namespace nv
