#pragma once
// Basic inside a document: calling a routine of it, and a module of ours put
// into one of its libraries for the time of one call.

#include "app/spreadsheet/libreoffice/BasicMacroLocator.h"

#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Sequence.hxx>

#include <QString>

namespace nv {

// Calls a Basic routine of the document and returns its text result.
QString InvokeBasic(const css::uno::Reference<css::lang::XComponent>& document, const BasicMacroLocation& routine,
                    const css::uno::Sequence<css::uno::Any>& arguments = {});

// The modules of the document's Basic library of that name (loaded); an empty
// reference when the document has no Basic or no such library. create: the
// library is made when it is missing.
css::uno::Reference<css::container::XNameContainer> DocumentBasicModules(
    const css::uno::Reference<css::lang::XComponent>& document, const QString& library, bool create);

// A module of ours in a document's Basic library for the time of one call:
// put in when made (replacing one of that name), taken out by Remove(), or
// when it goes without that (a failed call), so that nothing of ours stays in
// the workbook.
class TemporaryBasicModule {
public:
    TemporaryBasicModule(css::uno::Reference<css::container::XNameContainer> modules, const QString& name,
                         const QString& source);
    ~TemporaryBasicModule();
    TemporaryBasicModule(const TemporaryBasicModule&) = delete;
    TemporaryBasicModule& operator=(const TemporaryBasicModule&) = delete;

    void Remove();

private:
    css::uno::Reference<css::container::XNameContainer> modules_;
    rtl::OUString name_;
    bool removed_ = false;
};

}  // namespace nv
