/*
 * Adds XML reports to the analysed documents and the document list, and removes or clears them. A
 * chosen file passes through FileAddToList and DocDataToList into ParseReportFile. That function
 * reads the identifier, period, form code and year, checks the taxpayer through CheckOrg, and
 * looks up the descriptor format by mode through getDocData. It then adds a record with its list
 * row, or in risk mode merges a further 2-НДФЛ file into the existing working copy. Everything is
 * kept in the shared IntakeState s_. Most handlers rethrow any error with their step number and
 * name; ParseReportFile turns every failure into a refusal message.
 */
#include "app/intake/ReportIntake.h"

#include "app/descriptor/NumberConversion.h"
#include "app/intake/DialogFolderSetting.h"
#include "app/intake/IntakeMessages.h"
#include "app/intake/Ndfl2Merge.h"
#include "app/intake/PeriodText.h"
#include "common/ErrorHandling.h"
#include "common/ErrorInfo.h"
#include "common/NVFiles.h"
#include "common/NVTempFolderKeeper.h"
#include "common/PublicLib.h"
#include "common/Ui.h"
#include "common/XmlLoad.h"

#include <QFileInfo>
#include <QSaveFile>

namespace nv {

using mCommon::getAttributeText;
using mCommon::xmlLoad;
namespace msg = intake_msg;

namespace {

// Prefix of the source name given to ReRaiseError and ShowErrorMessage; each handler appends its
// own name.
const QString kFrmMain = QStringLiteral("AtrevoXML:frmMain.");

// File-identifier families (leading characters of ИдФайл, case-sensitive).
const QString kIdSrchis = QStringLiteral("NO_SRCHIS");
const QString kIdTrand = QStringLiteral("NO_TRAND");
// Old-format 2-НДФЛ files: ParseReportFile reads their document from the root НДФЛ2 and gives them
// a fixed form code and version.
const QString kIdOldNdfl2 = QStringLiteral("ДОХОД_2НДФЛ");
const QString kIdNdfl2 = QStringLiteral("NO_NDFL2");

// File-name families (leading characters of the upper-cased file name).
const QString kNameNdfl2 = QStringLiteral("NO_NDFL2_");
// Together with kNameNdfl2, this marks files that CheckOrg matches to the loaded taxpayer by INN
// alone; kNameNdfl2 by itself also selects 2-НДФЛ merging in risk mode.
const QString kNameImud = QStringLiteral("NO_IMUD_");

// Limit of the dialog's file-name buffer, in characters.
constexpr qsizetype kFileNameBufferSize = 32767;

// The mouse pointer shows "busy" while a handler runs.
class BusyCursor {
public:
    // Construction and destruction bracket the handler, so the default cursor returns however the
    // scope is left, including by exception; copying is deleted so the reset happens once.
    BusyCursor() { CurrentUi().SetBusyCursor(); }
    ~BusyCursor() { CurrentUi().SetDefaultCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The name of the file, without its folder. Not SplitFileName's FileName:
// that takes the extension after the last point of the whole path, so a
// point in a folder name would carry part of the folder into the name of a
// file that has no extension.
QString FileNameOf(const QString& path) {
    const QString slashed = mNVFiles::LocalPath(path);
    // With no "/" lastIndexOf gives -1 and the whole text is returned; for "/data/v1.2/report" the
    // result is "report".
    return slashed.mid(slashed.lastIndexOf(u'/') + 1);
}

// Thrown (and caught in ParseReportFile) when a value of the report cannot
// be used; the file is refused as not of the tax authority's format.
struct UnusableValue {};

}  // namespace

// ---------------------------------------------------------------- adding files

void ReportIntake::AddFilesFromDialog() {
    // Held through the whole handler, including the sort and the command update.
    BusyCursor busy;
    const QString result = FindFile();
    if (!result.isEmpty()) {
        // A NUL appears only in FindFile's multi-file result; the first part is then the folder
        // and each later part a bare file name, while a single path is passed on whole.
        if (result.contains(QChar(u'\0'))) {
            const QStringList parts = result.split(QChar(u'\0'));
            const QString folder = parts.front();
            for (qsizetype i = 1; i < parts.size(); ++i)
                FileAddToList(folder + u'/' + parts[i], false);
        } else {
            FileAddToList(result, false);
        }
    }
    // Runs even after a cancelled dialog, when the list is unchanged.
    SortDocumentList();
    CommandEnable();
}

QString ReportIntake::FindFile() {
    // step holds the last stage reached; CurrentError(step) carries it into the rethrown error so
    // the report shows where the handler failed.
    int32_t step = 0;
    try {
        step = 100;
        OpenFileRequest request;
        request.Title = QStringLiteral("Выбор файла");
        request.Filter = QStringLiteral("Файлы баланса в формате XML (no_*.xml)|no_*.xml|Все файлы (*.*)|*.*");
        request.MultiSelect = true;
        // The dialog opens in the folder saved by the previous successful choice.
        request.InitialFolder = LoadDialogFolder();

        step = 102;
        const QStringList chosen = CurrentUi().GetOpenFileNames(request);
        // Cancel returns the empty text, which AddFilesFromDialog treats as nothing to add.
        if (chosen.isEmpty())
            return {};

        step = 104;
        if (chosen.size() == 1) {
            const QString path = mNVFiles::LocalPath(chosen.front());
            SaveDialogFolder(mPublicLib::GetFolderPart(path));
            return path;
        }

        // Several files: the folder, then every name, separated by NUL.
        step = 106;
        QString folder = mPublicLib::GetFolderPart(mNVFiles::LocalPath(chosen.front()));
        // Drops the last character of the folder part so that AddFilesFromDialog can join folder
        // and name with exactly one "/".
        folder.chop(1);
        QString result = folder;
        // Only the first file's folder is kept; the names of all chosen files, the first included,
        // follow it.
        for (const QString& path : chosen)
            result += QChar(u'\0') + FileNameOf(path);
        // The joined text, NULs included, is limited to kFileNameBufferSize characters. A longer
        // selection is refused whole with TooManyFiles, and nothing is added or saved. For
        // example, 300 names of about 110 characters each already exceed 32767.
        if (result.size() > kFileNameBufferSize) {
            msg::Show(msg::TooManyFiles());
            return {};
        }
        step = 108;
        // The "/" chopped above is added back, so the saved folder ends with a separator.
        SaveDialogFolder(folder + u'/');
        return result;
    } catch (...) {
        ReRaiseError(CurrentError(step), kFrmMain + QStringLiteral("FindFile"));
    }
}

bool ReportIntake::FileAddToList(const QString& path, bool quiet) {
    int32_t step = 0;
    try {
        step = 100;
        // A missing file returns false with no message, even when quiet is false.
        if (!mCommon::fso().FileExists(path))
            return false;
        step = 102;
        // true only means the file existed and was handed on; refusals inside DocDataToList do not
        // change it.
        DocDataToList(path, quiet);
        return true;
    } catch (...) {
        ReRaiseError(CurrentError(step), kFrmMain + QStringLiteral("FileAddToList"));
    }
}

void ReportIntake::DocDataToList(const QString& path, bool quiet) {
    int32_t step = 0;
    try {
        step = 100;
        // A file far beyond any report would only exhaust memory in the parser.
        if (QFileInfo(mNVFiles::LocalPath(path)).size() > MaxReportFileBytes) {
            if (!quiet)
                msg::Show(msg::NotTaxAuthorityFormat(path));
            return;
        }
        step = 102;
        XmlDocumentRef doc;
        QString report;
        if (xmlLoad(path, doc, report)) {
            step = 104;
            ParseReportFile(doc, path, quiet);
        } else if (!quiet) {
            step = 106;
            // The parser's own report is shown with an empty title, so the window's default title
            // is used.
            CurrentUi().MsgBox(report, mb::Exclamation, QString());
        }
    } catch (...) {
        ReRaiseError(CurrentError(step), kFrmMain + QStringLiteral("DocDataToList"));
    }
}

// ---------------------------------------------------------------- one report

void ReportIntake::ParseReportFile(const XmlDocumentRef& doc, const QString& path, bool quiet) {
    // Every refusal goes through this lambda, so quiet suppresses messages but never the refusal
    // itself; returning its void result ends parsing.
    const auto refuse = [quiet](const msg::Message& message) {
        if (!quiet)
            msg::Show(message);
    };
    // Converts with ToInt32 and throws UnusableValue on failure, which the catch below turns into
    // NotTaxAuthorityFormat; a year "20x1" refuses the file this way.
    const auto number = [](const QString& text) {
        const auto value = ToInt32(text);
        if (!value)
            throw UnusableValue{};
        return *value;
    };

    try {
        if (!doc)
            throw UnusableValue{};

        // 1. File identifier.
        const XmlNode fileNode = doc->SelectSingleNode(QStringLiteral("Файл"));
        // The identifier comes from the root Файл first, and only otherwise from the root НДФЛ2
        // used by older 2-НДФЛ files.
        QString fileId = getAttributeText(QStringLiteral("ИдФайл"), fileNode, QString());
        if (fileId.isEmpty())
            fileId = getAttributeText(QStringLiteral("ИдФайл"), doc->SelectSingleNode(QStringLiteral("НДФЛ2")), QString());
        if (fileId.isEmpty())
            return refuse(msg::NoFileId());
        // Families are matched by case-sensitive prefix; they choose the fallbacks for period,
        // form code, year and version below.
        const bool isSrchis = fileId.startsWith(kIdSrchis);
        const bool isTrand = fileId.startsWith(kIdTrand);
        const bool isOldNdfl2 = fileId.startsWith(kIdOldNdfl2);
        const bool isNdfl2 = fileId.startsWith(kIdNdfl2);

        // 2. Correction number.
        XmlNode docNode = doc->SelectSingleNode(QStringLiteral("Файл/Документ"));
        QString correction = getAttributeText(QStringLiteral("НомКорр"), docNode, QString());
        // A correction number of "0" is stored as empty, so the list's Utoch cell stays blank for
        // a primary report.
        if (correction == QStringLiteral("0"))
            correction.clear();

        // 3. Taxpayer element.
        XmlNode taxpayer = doc->SelectSingleNode(QStringLiteral("Файл/Документ/СвНП/НПЮЛ"));
        // Alternative taxpayer places are tried only inside a found Документ: first СвНА/СвНАЮЛ,
        // then СвНП/НПФЛ3/СведФЛ1.
        if (docNode && !taxpayer) {
            taxpayer = docNode.SelectSingleNode(QStringLiteral("СвНА/СвНАЮЛ"));
            if (!taxpayer)
                taxpayer = docNode.SelectSingleNode(QStringLiteral("СвНП/НПФЛ3/СведФЛ1"));
        }

        // 4. Older 2-НДФЛ files have the document in the root НДФЛ2.
        if (!docNode && isOldNdfl2) {
            // Reached only when Файл/Документ is absent; the root НДФЛ2 then serves as the
            // document and its СвНАЮЛ as the taxpayer.
            docNode = doc->SelectSingleNode(QStringLiteral("НДФЛ2"));
            taxpayer = doc->SelectSingleNode(QStringLiteral("НДФЛ2/Справка/ИстДох/СвНАЮЛ"));
        }
        // A file with no document element is refused before the taxpayer check, so CheckOrg never
        // sees it.
        if (!docNode)
            return refuse(msg::NotSuitableFormat(path));

        // 5. Taxpayer.
        if (!CheckOrg(taxpayer, path, quiet))
            return;

        // 6. Period code.
        QString periodCode = getAttributeText(QStringLiteral("Период"), docNode, QString());
        // Files of the four identifier families that lack Период take code "34"; any other file
        // without it is refused.
        if (periodCode.isEmpty() && (isSrchis || isTrand || isOldNdfl2 || isNdfl2))
            periodCode = QStringLiteral("34");
        if (periodCode.isEmpty())
            return refuse(msg::NoPeriodCode());

        // 7. Descriptor.
        if (!s_.Descriptor.DescriptorDom)
            return refuse(msg::NoDescriptor());

        // 8. Period name and key.
        const auto period = s_.Descriptor.FindPeriod(periodCode);
        // A period the descriptor lacks, or lists without a name, is refused; a KeyText that is
        // not a number ends in the catch.
        if (!period || period->Name.isEmpty())
            return refuse(msg::PeriodNotSupported(periodCode));
        const QString periodName = period->Name;
        const int32_t periodKey = number(period->KeyText);

        // 9. Form code.
        QString knd = getAttributeText(QStringLiteral("КНД"), docNode, QString());
        // NO_SRCHIS and NO_TRAND files fall back to КНД on ОписПерСвед; old 2-НДФЛ files take the
        // fixed code 1151078.
        if (knd.isEmpty() && (isSrchis || isTrand))
            knd = getAttributeText(QStringLiteral("КНД"), doc->SelectSingleNode(QStringLiteral("Файл/Документ/ОписПерСвед")), QString());
        if (knd.isEmpty() && isOldNdfl2)
            knd = QStringLiteral("1151078");
        if (knd.isEmpty())
            return refuse(msg::NoFormCode());

        // 10. Year.
        QString yearText = getAttributeText(QStringLiteral("ОтчетГод"), docNode, QString());
        if (yearText.isEmpty()) {
            if (isSrchis) {
                // Headcount as of a date dd.mm.yyyy: the year before that date.
                const QString date = getAttributeText(
                    QStringLiteral("ДатаСредСпЧисл"), doc->SelectSingleNode(QStringLiteral("Файл/Документ/СодПерСвед")), QString());
                if (!date.isEmpty())
                    yearText = QString::number(static_cast<int64_t>(number(date.mid(6, 4))) - 1);
            } else if (isTrand) {
                // NO_TRAND files give the year as ГодПериодОтч on ОписПерСвед.
                yearText = getAttributeText(QStringLiteral("ГодПериодОтч"),
                                            doc->SelectSingleNode(QStringLiteral("Файл/Документ/ОписПерСвед")), QString());
            } else if (isOldNdfl2) {
                // Old 2-НДФЛ files hold the year as the text of the ГодДох element, not as an
                // attribute.
                const XmlNode yearNode = doc->SelectSingleNode(QStringLiteral("НДФЛ2/Справка/ОбщСвИЧ/ГодДох"));
                if (yearNode)
                    yearText = yearNode.Text();
            }
        }
        if (yearText.isEmpty())
            return refuse(msg::NoYear());

        // 11. Format version.
        QString version = getAttributeText(QStringLiteral("ВерсФорм"), fileNode, QString());
        // Only old 2-НДФЛ files get a fixed version; other files without ВерсФорм keep an empty
        // version.
        if (version.isEmpty() && isOldNdfl2)
            version = QStringLiteral("4.00001");

        // 12. Descriptor format.
        const bool riskMode = s_.Mode == 1;
        // Risk mode looks the format up by form code, period and year, converting yearText here,
        // so a non-numeric year ends in the catch at this point. The other mode looks it up by
        // form code and version. On failure that lookup also shows FormatNotSupported, so the user
        // then sees that message before NoDescriptorFormat.
        const XmlNode format = riskMode ? getDocData(knd, periodCode, number(yearText)) : getDocData(knd, version, quiet);

        // 13, 14. Identity; a report the descriptor does not describe.
        const QString uniqueKey = knd + u'#' + yearText + u'#' + periodCode;
        if (!format)
            return refuse(msg::NoDescriptorFormat());

        const QString fileName = FileNameOf(path);
        // Merging depends on the mode and on the upper-cased file name only, not on the identifier
        // family.
        const bool ndfl2Merge = riskMode && fileName.toUpper().startsWith(kNameNdfl2);

        const clsFileXMLRef existing = s_.Documents->Item(uniqueKey);
        if (!existing) {
            // 15. A new document: every value is converted and the working copy
            // made before the record is added, so a failure adds nothing.
            const int32_t year = number(yearText);
            const int32_t periodNumber = number(periodCode);
            IntakeState::Ndfl2Merge merge;
            // The working copy is made in a new temporary folder owned by merge.Folder, and the
            // record points at that copy, so later merges write to the copy and never to the
            // chosen file.
            if (ndfl2Merge) {
                merge.Folder = std::make_shared<NVTempFolderKeeper>();
                merge.MergeFile = merge.Folder->FolderName() + fileName;
                mNVFiles::CopyFile(path, merge.MergeFile, true);
                // The first source prefix is recorded, so a later file with the same prefix is
                // refused as already loaded.
                merge.Sources.append(Ndfl2SourcePrefix(fileName));
            }

            const clsFileXMLRef record = s_.Documents->Add(uniqueKey);
            record->UniqueKey = uniqueKey;
            record->nodeDesc = format;
            record->DocName = getAttributeText(QStringLiteral("note"), format, QString());
            record->DataXML = doc;
            record->FilePathAndName = ndfl2Merge ? merge.MergeFile : path;
            record->FormatMNS = version;
            record->KND = knd;
            record->PeriodCode = periodNumber;
            record->PeriodName = periodName;
            record->PeriodKey = periodKey;
            record->theYear = year;
            record->Utoch = correction;
            // The merge is stored under the record's own key, so FileRemoveFromList can erase both
            // with that one key.
            if (ndfl2Merge)
                s_.Ndfl2Merges[uniqueKey] = std::move(merge);
            addToList(*record);
            return;
        }

        // 16. A document of that identity is listed already.
        const auto merge = s_.Ndfl2Merges.find(uniqueKey);
        // Without a merge entry for the key, even a NO_NDFL2_ file in risk mode counts as a
        // duplicate.
        if (ndfl2Merge && merge != s_.Ndfl2Merges.end()) {
            IntakeState::Ndfl2Merge& state = merge->second;
            const QString prefix = Ndfl2SourcePrefix(fileName);
            // Branch names compare without case, as the documents' identities do.
            if (state.Sources.contains(prefix, Qt::CaseInsensitive))
                return refuse(msg::Ndfl2AlreadyLoaded());

            // The encodings are the ones the parser reported for the listed document and for this
            // file. A mismatch or an unreadable file throws, and the file is then refused as
            // NotTaxAuthorityFormat.
            const QByteArray previousBytes = nv::MergeNdfl2File(state.MergeFile, existing->DataXML->Encoding(), path, doc->Encoding());
            XmlDocumentRef merged;
            QString report;
            // The whole merged copy is reparsed, and the record's DataXML is replaced only when it
            // parses.
            if (!xmlLoad(state.MergeFile, merged, report)) {
                // The merged copy does not parse: put the previous one back.
                QSaveFile restore(state.MergeFile);
                if (restore.open(QIODevice::WriteOnly)) {
                    restore.write(previousBytes);
                    restore.commit();
                }
                // Sources stays unchanged, so a later attempt with the same file is not taken for
                // an already merged one.
                throw UnusableValue{};
            }
            existing->DataXML = merged;
            // Sources grows only after a successful reparse; the message reports the new count, 2
            // after the first further file.
            state.Sources.append(prefix);
            // The confirmation also goes through refuse, so quiet hides it as well.
            return refuse(msg::Ndfl2Merged(static_cast<int>(state.Sources.size())));
        }
        // Reached for any repeat that is not merged; the message names the form code, year text
        // and period name.
        return refuse(msg::DuplicateDocument(knd, yearText, periodName));
    } catch (...) {
        // Every exception of the try ends here as one refusal and is not rethrown: UnusableValue,
        // a rethrown getDocData error, or a merge or copy failure.
        refuse(msg::NotTaxAuthorityFormat(path));
    }
}

bool ReportIntake::CheckOrg(const XmlNode& taxpayer, const QString& path, bool quiet) {
    int32_t step = 0;
    try {
        step = 100;
        // A missing taxpayer element refuses the file even while TaxpayerFromNextDocument is set.
        if (!taxpayer) {
            if (!quiet)
                msg::Show(msg::NoTaxpayer(path));
            return false;
        }

        step = 102;
        // net is passed as the default, so it tells an absent ИННЮЛ attribute apart from an empty
        // one.
        const QString net = QStringLiteral("net");
        QString name;
        const QString innUl = getAttributeText(QStringLiteral("ИННЮЛ"), taxpayer, net);
        // A legal entity has ИННЮЛ, as an attribute or as a child element.
        const bool legalEntity = innUl != net || taxpayer.SelectSingleNode(QStringLiteral("ИННЮЛ"));
        if (legalEntity) {
            step = 104;
            // When ИННЮЛ exists only as a child element, the INN starts empty and is read from
            // that child only if НаимОрг is missing too.
            s_.CurrentInn = innUl == net ? QString() : innUl;
            name = getAttributeText(QStringLiteral("НаимОрг"), taxpayer, QString());
            s_.CurrentKpp = getAttributeText(QStringLiteral("КПП"), taxpayer, QString());
            if (name.isEmpty()) {
                step = 106;
                // Child elements stand in for what the attributes do not
                // give; an INN or KPP given as an attribute stays.
                const auto childText = [&taxpayer](const char16_t* child) {
                    const XmlNode node = taxpayer.SelectSingleNode(QString::fromUtf16(child));
                    return node ? node.Text() : QString();
                };
                name = childText(u"НаимОрг");
                if (s_.CurrentInn.isEmpty())
                    s_.CurrentInn = childText(u"ИННЮЛ");
                if (s_.CurrentKpp.isEmpty())
                    s_.CurrentKpp = childText(u"КПП");
            }
        } else {
            // A natural person has no KPP and a fixed display name; the INN comes from ИННФЛ.
            step = 108;
            s_.CurrentInn = getAttributeText(QStringLiteral("ИННФЛ"), taxpayer, QString());
            s_.CurrentKpp.clear();
            name = QStringLiteral("Физ.лицо");
        }

        step = 110;
        // The first report after a reset sets the labels whatever its taxpayer, and the flag is
        // cleared so later reports are compared. This happens before the period and format checks,
        // so a report refused later still leaves its taxpayer in the labels.
        if (s_.TaxpayerFromNextDocument) {
            s_.SetTaxpayerLabels(name, s_.CurrentInn, s_.CurrentKpp);
            s_.TaxpayerFromNextDocument = false;
            return true;
        }

        step = 112;
        const QString baseName = mNVFiles::SplitFileName(FileNameOf(path)).BaseName.toUpper();
        // NO_NDFL2_ and NO_IMUD_ files must match the labels' INN only, so the same INN with
        // another KPP passes; every other file needs both INN and KPP to match.
        const bool innOnly = baseName.startsWith(kNameNdfl2) || baseName.startsWith(kNameImud);
        const bool same = innOnly ? s_.CurrentInn == s_.inn_lbl()
                                  : s_.CurrentInn == s_.inn_lbl() && s_.CurrentKpp == s_.kpp_lbl();
        if (same)
            return true;
        // On a mismatch CurrentInn and CurrentKpp keep the values of the refused file.
        if (!quiet)
            msg::Show(msg::OtherTaxpayer(path, s_.CurrentInn, s_.CurrentKpp, name));
        return false;
    } catch (...) {
        // Unlike the other handlers, this one shows the error rather than rethrowing it, and
        // refuses the file; with quiet the error is dropped.
        const ErrorInfo error = CurrentError(step);
        if (!quiet)
            ShowErrorMessage(error, QString(), kFrmMain + QStringLiteral("CheckOrg"));
        return false;
    }
}

XmlNode ReportIntake::getDocData(const QString& knd, const QString& version, bool quiet) {
    int32_t step = 0;
    try {
        step = 100;
        const XmlNode format = s_.Descriptor.FindFormat(knd, version);
        if (!format) {
            step = 102;
            if (!quiet)
                msg::Show(msg::FormatNotSupported(knd, version));
            // CheckOrg has already run for this file and may have cleared the flag; with no
            // document listed, the flag is set again so the next accepted report chooses the
            // labels.
            if (s_.Documents->Count() == 0)
                s_.TaxpayerFromNextDocument = true;
        }
        return format;
    } catch (...) {
        ReRaiseError(CurrentError(step), kFrmMain + QStringLiteral("getDocData"));
    }
}

XmlNode ReportIntake::getDocData(const QString& knd, const QString& periodCode, int32_t year) {
    int32_t step = 0;
    try {
        step = 100;
        // The risk-mode overload shows no message and leaves the flag alone when nothing is found;
        // ParseReportFile then reports NoDescriptorFormat.
        return s_.Descriptor.FindFormat(knd, periodCode, year);
    } catch (...) {
        ReRaiseError(CurrentError(step), kFrmMain + QStringLiteral("getDocData"));
    }
}

// ---------------------------------------------------------------- the list

void ReportIntake::addToList(const clsFileXML& record) {
    int32_t step = 0;
    try {
        step = 100;
        DocumentRow row;
        row.Key = record.UniqueKey;
        row.Year = QString::number(record.theYear);
        // Descriptor names are matched from their first character: "III кв" becomes "III кв, 9
        // месяцев", while a name that starts with no known quarter gives an empty period cell.
        row.Period = ComposePeriodText(false, record.PeriodName);
        row.KND = record.KND;
        row.DocName = record.DocName;
        row.Utoch = record.Utoch;
        row.SortKey = DocumentSortKey(record.theYear, record.PeriodName);
        step = 102;
        s_.ListView1.AddRow(row);
    } catch (...) {
        ReRaiseError(CurrentError(step), kFrmMain + QStringLiteral("addToList"));
    }
}

void ReportIntake::FileRemoveFromList() {
    int32_t step = 0;
    try {
        step = 100;
        const QString key = s_.ListView1.SelectedKey();
        // With no selection nothing is removed and the list is not re-sorted.
        if (key.isEmpty())
            return;
        step = 102;
        // A selected row whose key is not in Documents stays in the list; only the sort below
        // runs.
        if (s_.Documents->Item(key)) {
            step = 104;
            s_.Documents->Remove(key);
            s_.ListView1.RemoveRow(key);
            // The record, its row and any 2-НДФЛ merge are removed together; erasing the merge
            // releases its NVTempFolderKeeper reference.
            s_.Ndfl2Merges.erase(key);
            step = 106;
            CommandEnable();
            // Removing the last document forgets the taxpayer, so the next report sets the labels
            // afresh.
            if (s_.Documents->Count() == 0) {
                step = 108;
                s_.ClearTaxpayerLabels();
                s_.TaxpayerFromNextDocument = true;
            }
        }
        step = 110;
        SortDocumentList();
    } catch (...) {
        ReRaiseError(CurrentError(step), kFrmMain + QStringLiteral("FileRemoveFromList"));
    }
}

void ReportIntake::CommandEnable() {
    int32_t step = 0;
    try {
        step = 100;
        const bool hasRows = s_.ListView1.Count() > 0;
        // Run needs a selected row, Remove any row, and Preview any row plus a non-empty taxpayer
        // list; two rows with none selected and TaxpayerListCount 0 give false, true, false.
        s_.SetCommandStates(s_.ListView1.SelectedRow() >= 0, hasRows, hasRows && s_.TaxpayerListCount > 0);
    } catch (...) {
        ReRaiseError(CurrentError(step), kFrmMain + QStringLiteral("CommandEnable"));
    }
}

void ReportIntake::SortDocumentList() {
    s_.ListView1.SortBySortKey();
}

bool ReportIntake::LoadDescriptor(const QString& regimeSuffix) {
    // Records hold nodeDesc nodes of the old descriptor, so they and the merges are dropped before
    // loading, even if the load then fails.
    s_.ReplaceDocuments();
    s_.TaxpayerFromNextDocument = true;
    return s_.Descriptor.LoadDescriptor(regimeSuffix);
}

void ReportIntake::ClearDocumentList() {
    s_.ListView1.Clear();
    // Nothing can be selected after Clear, so Run is disabled; Remove and Preview keep their
    // states until the next CommandEnable.
    s_.SetCommandStates(false, s_.RemoveEnabled(), s_.PreviewEnabled());
    s_.TaxpayerFromNextDocument = true;
    // The list, the documents and the merges end empty together.
    s_.ReplaceDocuments();
}

}  // namespace nv
