#pragma once
// Every text the accounting-database source shows: status-bar guidance,
// questions, error and information boxes.

#include <QString>

namespace nv::accounting_msg {

// Status bar.
QString StatusFillOrEdit();       // "Заполните список анализируемых документов из базы данных NorvikW ..."
QString StatusChoosePeriods();    // "Выберите периоды отчетности или измените состав ..."
QString StatusRunOrEdit();        // "Выполните расчет или измените состав ..."

// ConfirmDocumentListReset.
QString ConfirmResetQuestion();

// FillFromDatabase.
QString ChooseTaxpayer();                 // "Выберите налогоплательщика!"
QString ChooseOnePeriod();                // "Выберите хотя бы один отчетный период"
QString SelectingDocuments();             // Label3 "Ждите, отбираются документы.."
QString QueryStreamFailed();              // "ошибка запроса select personid,taxofficeid from accstream"
QString QueryStreamEmpty();               // "ошибка запроса: personid или taxofficeid пусто"
QString QueryPersonFailed();              // "ошибка запроса select type from person"
QString QueryPersonEmpty();               // "ошибка запроса: person.type пусто"
QString QueryStreamsFailed();             // "ошибка запроса select id from accstream"
QString NoDocumentsFound();               // "Ни одного документа для решения задачи в базе данных не найдено."
QString FillFailed(int step, const QString& description);   // "Произошла ошибка в модуле frmMain:Command4_Click(<step>): ..."

// The taxpayer search started by the user failed (the window stays usable).
QString SearchFailed(const QString& description);

// PreviewPrintedForm.
QString Ndfl2PreviewMissing();            // "В данной версии программы отображение печатной формы 2-НДФЛ не реализовано"
QString PreviewFailed(const QString& componentText);   // "Ошибка при попытке просмотра: " + text
QString PreviewComponentMissing(const QString& description);

}  // namespace nv::accounting_msg
