/*
 * Builds the texts, icon flags and titles of the messages the report intake shows, and shows a
 * message through the current UI. Titled messages carry the default message title and untitled
 * ones an empty title. Paths, codes and names are put in double quotes where a text names them.
 */
#include "app/intake/IntakeMessages.h"

#include "common/TextPieces.h"
#include "common/Ui.h"

namespace nv::intake_msg {

namespace {
// The double quote that goes around paths, codes and numbers in the message texts.
const QString Q = QStringLiteral("\"");

// The braces fill Text, Flags and Title in that order, which are the fields Show passes on.
Message Titled(const QString& text, int icon) {
    return {text, icon, DefaultMessageTitle()};
}
// The empty title is passed on to MsgBox as it is.
Message Untitled(const QString& text, int icon) {
    return {text, icon, QString()};
}
}  // namespace

Message NoFileId() {
    // mb::OKOnly alone sets no icon, like the other untitled "не определен" messages.
    return Untitled(QStringLiteral("Код <ИдФайл> не определен!"), mb::OKOnly);
}

Message NotSuitableFormat(const QString& path) {
    return Titled(QStringLiteral("Файл ") + Q + path + Q + QStringLiteral(" не подходит по формату."), mb::Information);
}

Message NoPeriodCode() {
    return Untitled(QStringLiteral("Код периода не определен!"), mb::OKOnly);
}

Message NoDescriptor() {
    return Untitled(QStringLiteral("Файл схемы не загружен при добавлении файла"), mb::Critical);
}

Message PeriodNotSupported(const QString& code) {
    // For example, code "99" gives: Период с кодом "99" не поддерживается.
    return Titled(QStringLiteral("Период с кодом ") + Q + code + Q + QStringLiteral(" не поддерживается."), mb::Information);
}

Message NoFormCode() {
    return Untitled(QStringLiteral("Код КНД не определен!"), mb::OKOnly);
}

Message NoYear() {
    return Untitled(QStringLiteral("Код отчетного года не определен!"), mb::OKOnly);
}

Message NoDescriptorFormat() {
    return Titled(QStringLiteral("Документ не соответствует требованиям, предъявляемым программой к формату файла на "
                                 "указанный в нем отчетный период."),
                  mb::Critical);
}

Message Ndfl2Merged(int sourceCount) {
    // The count takes an ordinal ending: 2 gives "Данные из 2-го файла 2-НДФЛ добавлены."
    return Titled(QStringLiteral("Данные из ") + QString::number(sourceCount) + QStringLiteral("-го файла 2-НДФЛ добавлены."),
                  mb::Information);
}

Message Ndfl2AlreadyLoaded() {
    return Titled(QStringLiteral("Этот файл 2-НДФЛ не будет добавлен, так как он уже загружен."), mb::Information);
}

Message DuplicateDocument(const QString& knd, const QString& year, const QString& periodName) {
    // year and periodName are not quoted: knd "1151006", year "2021" and period "год" give:
    // Документ КНД "1151006" за период 2021 год уже есть.
    return Titled(QStringLiteral("Документ КНД ") + Q + knd + Q + QStringLiteral(" за период ") + year + QStringLiteral(" ") +
                      periodName + QStringLiteral(" уже есть."),
                  mb::Information);
}

Message NotTaxAuthorityFormat(const QString& path) {
    return Titled(QStringLiteral("Файл ") + Q + path + Q + QStringLiteral(" не формата ФНС вер.5.0x."), mb::Information);
}

Message NoTaxpayer(const QString& path) {
    return Titled(QStringLiteral("В файле ") + Q + path + Q + QStringLiteral(" не определены параметры организации."),
                  mb::Information);
}

Message OtherTaxpayer(const QString& path, const QString& inn, const QString& kpp, const QString& name) {
    // name is appended directly after the closing quote of the KPP, before the final period.
    return Titled(QStringLiteral("Файл ") + Q + path + Q + QStringLiteral(" принадлежит другой организации ИНН=") + Q + inn + Q +
                      QStringLiteral(", КПП=") + Q + kpp + Q + name + QStringLiteral("."),
                  mb::Information);
}

Message FormatNotSupported(const QString& knd, const QString& version) {
    return Titled(QStringLiteral("Формат файла КНД=") + Q + knd + Q + QStringLiteral(", версия=") + Q + version + Q +
                      QStringLiteral(" не поддерживается в данном режиме."),
                  mb::Information);
}

Message TooManyFiles() {
    // kCrLf splits the text into three lines.
    return Untitled(QStringLiteral("Выбрано слишком много файлов.") + kCrLf + QStringLiteral("Повторите выбор в несколько приемов,") +
                        kCrLf + QStringLiteral("отмечая меньшее количество файлов"),
                    mb::Information);
}

void Show(const Message& message) {
    // Text, flags and title go unchanged to CurrentUi().MsgBox.
    CurrentUi().MsgBox(message.Text, message.Flags, message.Title);
}

}  // namespace nv::intake_msg
