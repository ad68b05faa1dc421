// The checksum stamp, the download file's layouts and the online change's subroutine code.

#include "StrategyBuildTestSupport.h"
#include "core/BatchMessageService.h"
#include "core/NxRichTextDocument.h"
#include "database/NxVintraController.h"
#include "strategy/NxCommandUseCount.h"
#include "strategy/NxCrcStamp.h"

#include <QCryptographicHash>

using namespace build_test;

namespace {

// The mark holds 32 digits, as many as an MD5 in hexadecimal, so a stamped line is as long as the
// line it replaces and the rest of the file keeps its place.
const std::string kPlaceholder = ": CRCSTAMP  .\" 00112233445566778899AABBCCDDEEFF \" ;";

std::string Stamped(const std::string& digits) {
    return ": CRCSTAMP  .\" " + digits + " \" ;";
}

} // namespace

TEST(StrategyChecksum, StampRules) {
    QTemporaryDir dir;
    // Writes the content, stamps it, and returns the digits read back together with the file's
    // bytes afterwards. The stamping must answer 1 even where the file has no line to stamp, as
    // inside.txt below shows.
    const auto stamp = [&](const std::string& name, const std::string& content) {
        const std::string path = dir.path().toStdString() + "/" + name;
        WriteFile(path, content);
        EXPECT_EQ(CStrategyDoc::StampCrc(NxFileName(path)), 1) << name;
        return std::pair(CStrategyDoc::ReadCrcStamp(NxFileName(path)), ReadFile(path));
    };
    // MD5 of "ab": the stamp lines and the terminators are not hashed.
    const std::string md5OfAb = "187EF4436122D1CC2F40DC2B92F0EBA0";
    // Of the four lines only "a" and "b" count: the checksum line and the date line are left out,
    // and the line ends too, which leaves "ab".
    const auto [lf, lfFile] = stamp("lf.txt", "a\n" + kPlaceholder + "\n: DATESTAMP .\" 01/02/03 \" ;\nb");
    EXPECT_EQ(lf, md5OfAb);
    EXPECT_EQ(lfFile, "a\n" + Stamped(md5OfAb) + "\n: DATESTAMP .\" 01/02/03 \" ;\nb");
    const auto [crlf, crlfFile] =
        stamp("crlf.txt", "a\r\n" + kPlaceholder + "\r\n: TIMESTAMP .\" 09:09:09 \" ;\r\n\r\nb\r\n");
    EXPECT_EQ(crlf, md5OfAb) << "CR LF, an empty line and other stamps change nothing";

    // Stamping again gives the same digits.
    const std::string again = dir.path().toStdString() + "/lf.txt";
    // The first stamping changed only the checksum line, which is not hashed, so the digits come
    // out the same.
    ASSERT_EQ(CStrategyDoc::StampCrc(NxFileName(again)), 1);
    EXPECT_EQ(ReadFile(again), lfFile);

    // A stamp text after other text is not hashed and not stamped; a file without a stamp line
    // stays as it is.
    const auto [inside, insideFile] = stamp("inside.txt", "a\nx " + kPlaceholder + "\nb\n");
    EXPECT_EQ(inside, "");
    EXPECT_EQ(insideFile, "a\nx " + kPlaceholder + "\nb\n");
    // This file was never written: a missing file gives the same empty answer as one without a
    // stamp line.
    EXPECT_EQ(CStrategyDoc::ReadCrcStamp(NxFileName(dir.path().toStdString() + "/none.txt")), "");

    // A file of many lines, larger than the pieces the hash takes, with stamp marks on the way.
    std::string large, hashed;
    for (int line = 0; line < 20000; ++line) {
        const std::string text =
            line % 5000 == 17 ? "x : TIMESTAMP y" : "0 0 ^v" + std::to_string(line) + " !";
        large += text + "\r\n";
        if (text.find(": TIMESTAMP") == std::string::npos)
            hashed += text;
    }
    // The checksum line goes into the file but not into the expected hash, which is built from the
    // hashed lines alone and in capital digits, as the stamp writes them.
    large += kPlaceholder + "\r\n";
    const QByteArray expected =
        QCryptographicHash::hash(QByteArray::fromStdString(hashed), QCryptographicHash::Md5)
            .toHex()
            .toUpper();
    EXPECT_EQ(stamp("large.txt", large).first, expected.toStdString());
}

// The download file is stamped in memory: the same bytes as stamping the file on disk, also
// where a short checksum line is written over its line end or past the end of the file.
TEST(StrategyChecksum, StampInMemoryMatchesTheFile) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"placeholder", "a\r\n" + kPlaceholder + "\r\nb\r\n"},
        {"two stamp lines", "a\n" + kPlaceholder + "\n" + kPlaceholder + "\nb"},
        {"short line inside", "a\r\n: CRCSTAMP\r\n" + std::string(60, 'x') + "\r\n"},
        {"short line at the end", "a\r\n: CRCSTAMP"},
        {"no stamp line", "a\r\nb\r\n"},
    };
    for (const auto& row : rows) {
        const std::string path = dir.path().toStdString() + "/stamp.txt";
        WriteFile(path, row.bytes);
        ASSERT_EQ(CStrategyDoc::StampCrc(NxFileName(path)), 1) << row.name;
        // The stamping works in place, so it gets a copy of the row's bytes.
        std::string bytes = row.bytes;
        NxStampCrc(bytes);
        EXPECT_EQ(bytes, ReadFile(path)) << row.name;
    }
}

TEST(DownloadFile, LayoutsAndClosingCommands) {
    BuildApp app;
    app.StorePowerup();
    // The closing commands expected further down go with these two settings: "0 I!AUTORUN" for the
    // first and "_RUN" for the second.
    app.document.GetSettings().m_bSetAutorunAfterDownload = 0;
    app.document.GetSettings().m_bStartAfterDownload = 1;
    NxVintraController engine;
    engine.SetName("E1");
    WriteFile(app.folder + "before.txt", "BEFORE\n");
    WriteFile(app.folder + "after.txt", "AFTER\n");
    engine.GetBeforeRunFiles().AddTail(std::make_unique<NxFileName>(app.folder + "before.txt"));
    engine.GetAfterRunFiles().AddTail(std::make_unique<NxFileName>(app.folder + "after.txt"));

    // A last argument of 1 writes the engine's .cdf file, while 0 writes the .crf run file. The
    // middle argument is 0 in the later calls, which work from the compiled files that this call
    // leaves.
    ASSERT_EQ(app.document.CreateDownloadFile(&engine, 1, 1), 1);
    const std::string cdf = ReadFile(app.Path(".E1.cdf"));
    const size_t per = cdf.find("\r\n\\ ********************** PER File **********************\r\n\r\n");
    const size_t before =
        cdf.find("\\ ********************** Before Runfile \"" + app.folder + "before.txt\"");
    const size_t crnHead = cdf.find("\\ ********************** CRN File **********************");
    const size_t inc = cdf.find("\\ ********************** INC File **********************");
    const size_t after = cdf.find("\\ ********************** After Runfile \"" + app.folder + "after.txt\"");
    // The header's own leading line end is the very first thing in the file.
    EXPECT_EQ(per, 0u);
    EXPECT_TRUE(per < before && before < crnHead && crnHead < inc && inc < after) << cdf;
    EXPECT_NE(cdf.find("BEFORE\r\n"), std::string::npos);
    // The run file ended its line with LF alone, and its copy ends with CR LF. MAKECHECK follows
    // the last run file directly.
    const size_t closingAt = cdf.find("AFTER\r\nMAKECHECK \r\n0 0 0 BP! \r\n");
    ASSERT_NE(closingAt, std::string::npos) << cdf;
    // Comparing everything from this command to the end of the file also proves that nothing comes
    // after _RUN.
    EXPECT_EQ(cdf.substr(cdf.find("0 0 15 BP! \r\n")), "0 0 15 BP! \r\nBurnIt . \r\n0 I!AUTORUN \r\n?EXISTS "
                                                       "DL.STAT SWAP DROP .IF 0 DL.STAT .THEN\r\n_RUN \r\n");

    // The run-file variant has no closing commands and the same checksum.
    ASSERT_EQ(app.document.CreateDownloadFile(&engine, 0, 0), 1);
    const std::string crf = ReadFile(app.Path(".crf"));
    EXPECT_EQ(crf.find("MAKECHECK \r\n"), std::string::npos);
    // Equal digits show that the closing commands do not count in the checksum. The length check
    // below is needed because two files without a stamp would both read as empty and pass as
    // equal.
    EXPECT_EQ(CStrategyDoc::ReadCrcStamp(NxFileName(app.Path(".crf"))),
              CStrategyDoc::ReadCrcStamp(NxFileName(app.Path(".E1.cdf"))));
    EXPECT_EQ(CStrategyDoc::ReadCrcStamp(NxFileName(app.Path(".crf"))).size(), 32u);

    // Without .inc and .per: no INC section, the PER header still there; no engine: {stem}.cdf.
    QFile::remove(QString::fromStdString(app.Path(".inc")));
    QFile::remove(QString::fromStdString(app.Path(".per")));
    // With no engine there are no run files either, so the CRN header follows the PER header
    // directly.
    ASSERT_EQ(app.document.CreateDownloadFile(nullptr, 0, 1), 1);
    const std::string plain = ReadFile(app.Path(".cdf"));
    EXPECT_EQ(plain.find("INC File"), std::string::npos);
    EXPECT_EQ(plain.find("\r\n\\ ********************** PER File **********************\r\n\r\n\r\n\\ "
                         "********************** CRN File"),
              0u)
        << plain;
    EXPECT_TRUE(Exists(app.Path(".E1.cdf"))) << "each engine's file stays beside the others";
}

TEST(DownloadFile, FailuresKeepThePreviousFile) {
    BuildApp app;
    app.StorePowerup();
    NxVintraController engine;
    engine.SetName("E1");
    ASSERT_EQ(app.document.CreateDownloadFile(&engine, 1, 1), 1);
    const std::string previous = ReadFile(app.Path(".E1.cdf"));

    // A missing after-run file: the copy fails (2103) and the old file stays.
    engine.GetAfterRunFiles().AddTail(std::make_unique<NxFileName>(app.folder + "missing.txt"));
    EXPECT_EQ(app.document.CreateDownloadFile(&engine, 0, 1), 0);
    EXPECT_EQ(ReadFile(app.Path(".E1.cdf")), previous);
    EXPECT_EQ(app.Messages().Last().text,
              "Compile error: Cannot open file \"" + app.folder + "missing.txt\"");

    // A failed build leaves the file too; in batch mode the create failure is code 5.
    app.document.chartResult = 0;
    EXPECT_EQ(app.document.CreateDownloadFile(&engine, 1, 1), 0);
    EXPECT_EQ(ReadFile(app.Path(".E1.cdf")), previous);
    // The charts must compile again, or the build would fail before the download file is even
    // created.
    app.document.chartResult = 1;
    app.SetBatchMode(1);
    // The recording service is replaced here, so the checks below read the result code and the
    // error text from the application.
    app.SetMessageService(std::make_unique<BatchMessageService>());
    NxVintraController blocked;
    blocked.SetName("blocked");
    // A folder that bears the download file's name keeps the file from being created.
    QDir(QString::fromStdString(app.folder)).mkdir("My Plant.blocked.cdf");
    EXPECT_EQ(app.document.CreateDownloadFile(&blocked, 1, 1), 0);
    EXPECT_EQ(app.GetBatchResultCode(), 5);
    EXPECT_EQ(app.GetLastErrorText(),
              "Compile error: Cannot create run file \"" + app.Path(".blocked.cdf") + "\"");
}

TEST(DownloadFile, RunFileThatCannotBeCreatedIsBatchCodeSeven) {
    BuildApp app;
    app.StorePowerup();
    app.SetBatchMode(1);
    app.SetMessageService(std::make_unique<BatchMessageService>());
    // The folder takes the place of the compiled .crn file, so the compile itself fails and gives
    // 7, not the 5 of a download file that cannot be created.
    QDir(QString::fromStdString(app.folder)).mkdir("My Plant.crn");
    EXPECT_EQ(app.document.CompileStrategy(1), 0);
    EXPECT_EQ(app.GetBatchResultCode(), 7);
}

TEST(OnlineChange, ChangedSubroutinesAreAppendedOnce) {
    BuildApp app;
    app.Include("Mixer");
    app.Include("Valve");
    // Only Mixer gets the flag. Valve is used by the chart too and has its code file, so only the
    // missing flag can keep it out.
    app.document.GetIncludedSubroutines().FindByName("Mixer")->SetOnlineFirstReference(1);
    WriteFile(app.folder + "Mixer.isc", "MIXER CODE\r\n");
    WriteFile(app.folder + "Valve.isc", "VALVE CODE\r\n");
    CChartDoc chart(3);
    chart.SetPathName(app.folder + "Tank.cht");
    for (const char* name : {"mixer", "Valve"}) {
        auto used = std::make_unique<NxLumenObject>();
        used->SetName(name);
        chart.GetUsedSubroutines().Add(std::move(used));
    }
    std::string out;
    // The writer adds to one string through all the calls, so code appended twice would show up as
    // doubled text.
    NxTextFileWriter writer(&out);
    EXPECT_EQ(app.document.AppendChangedSubroutines(&writer, &chart), 1);
    EXPECT_EQ(out, "MIXER CODE\r\n") << "flagged subroutines only, names in any case";
    EXPECT_EQ(app.document.GetIncludedSubroutines().FindByName("Mixer")->GetOnlineFirstReference(), 0);
    // Having nothing left to append still counts as success.
    EXPECT_EQ(app.document.AppendChangedSubroutines(&writer, &chart), 1);
    EXPECT_EQ(out, "MIXER CODE\r\n") << "the flag was cleared";
    EXPECT_EQ(app.document.AppendChangedSubroutines(nullptr, &chart), 0);

    // Valve needs the flag, as the calls above pass over unflagged subroutines and would not miss
    // the removed file.
    app.document.GetIncludedSubroutines().FindByName("Valve")->SetOnlineFirstReference(1);
    QFile::remove(QString::fromStdString(app.folder + "Valve.isc"));
    EXPECT_EQ(app.document.AppendChangedSubroutines(&writer, &chart), 0);
    EXPECT_EQ(app.Messages().Last().text, "Unable to open up the compiled subroutine files.");
}

TEST(ReportHelpers, BrainKeysColumnsAndTitles) {
    // Only the low byte of the first number counts: 258 is 0x102 and gives the same key as 2. The
    // second number keeps its low 16 bits, so 0x12345 becomes 0x2345.
    EXPECT_EQ(CStrategyDoc::MakePortAddressWord(258, 5), CStrategyDoc::MakePortAddressWord(2, 5));
    EXPECT_EQ(CStrategyDoc::MakePortAddressWord(2, 0x12345), 2u * 65536 + 0x2345);
    EXPECT_EQ(CStrategyDoc::MakeInt64(2, 5), (int64_t{2} << 32) + 5);
    // The low half is added with its sign, so -1 takes one away from the high half: 4294967296 - 1
    // = 4294967295.
    EXPECT_EQ(CStrategyDoc::MakeInt64(1, -1), (int64_t{1} << 32) - 1);
    EXPECT_EQ(CStrategyDoc::MakeInt64(-1, -1), int64_t{-4294967297});
    struct Case {
        uint32_t port;
        int count;
        int column;
    };
    // The column depends on the count as well as the port: port 9 is in column 3 when the count is
    // 4 but has none when it is 3. A count of zero or less gives -1.
    for (const Case& row : {Case{2, 2, 1}, Case{2, 1, -1}, Case{0, 4, 1}, Case{9, 4, 3}, Case{9, 3, -1},
                            Case{5, 8, -1}, Case{11, 8, -1}, Case{3, 0, -1}, Case{8, -2, -1}})
        EXPECT_EQ(CStrategyDoc::GetPortColumn(row.port, row.count), row.column)
            << "port " << row.port << " count " << row.count;

    NxRecordingReport report;
    CStrategyDoc::WriteReportSectionTitle(report, 2966);
    EXPECT_EQ(report.Runs(),
              (std::vector<NxRecordingReport::Run>{
                  {"\r\n", NxRichTextDocument::plain}, {"Brains", 5}, {"\r\n", NxRichTextDocument::plain}}));

    const NxCommandUseCount count;
    EXPECT_EQ(count.m_strCommandName, "");
    EXPECT_EQ(count.m_strScriptName, "");
    EXPECT_EQ(count.m_nUseCount, 0);
}
