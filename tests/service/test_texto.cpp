/*
 * Pins down, in tables of input and expected output, how three functions tidy the texts of the
 * service: HTML references are decoded, names cleaned, and dates put in display form. The
 * functions keep no state between rows, so a row can be added or moved freely. Some rows record
 * results that look odd, such as three spaces becoming two, so that a change in them is noticed.
 */
#include "service/texto.h"

#include <QTest>

class TestTexto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unescape_decodesReferences_data();
    void unescape_decodesReferences();
    void fixName_cleansServiceNames_data();
    void fixName_cleansServiceNames();
    void fixFecha_givesDisplayForm_data();
    void fixFecha_givesDisplayForm();
};

void TestTexto::unescape_decodesReferences_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("salida");
    QTest::newRow("decimal") << "Mart&#237;nez" << u"Martínez"_qs;
    QTest::newRow("hex lower") << "Mart&#xed;nez" << u"Martínez"_qs;
    QTest::newRow("hex upper X") << "Mart&#XED;nez" << u"Martínez"_qs;
    // The digits end at the b, so the semicolon can be missing without swallowing it.
    QTest::newRow("numeric without ;") << "a&#233b" << u"aéb"_qs;
    QTest::newRow("numeric beyond latin-1") << "&#8364;" << u"€"_qs;
    QTest::newRow("astral") << "&#x1F600;" << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("zero gives FFFD") << "a&#0;b" << u"a\uFFFDb"_qs;
    QTest::newRow("surrogate gives FFFD") << "&#xD800;" << u"\uFFFD"_qs;
    // The number does not fit in 32 bits, and must not wrap round to some valid character.
    QTest::newRow("too large gives FFFD") << "&#99999999999;" << u"\uFFFD"_qs;
    QTest::newRow("no digits copied") << "&#;&#x;"
                                      << "&#;&#x;";
    QTest::newRow("named latin-1") << "&Ntilde;and&uacute;" << u"Ñandú"_qs;
    QTest::newRow("nbsp") << "a&nbsp;b" << u"a\u00A0b"_qs;
    QTest::newRow("second names of latin-1 characters")
        << "&strns;&CenterDot;&centerdot;&half;&angst;&NonBreakingSpace;"
        << u"\u00AF\u00B7\u00B7\u00BD\u00C5\u00A0"_qs;
    // The same names as in the row above, here copied as they are because the semicolon is
    // missing.
    QTest::newRow("second names need ;") << "&strns &CenterDot"
                                         << "&strns &CenterDot";
    QTest::newRow("punctuation") << "&lt;&gt;&amp;&quot;&apos;&comma;&period;"
                                 << "<>&\"',.";
    QTest::newRow("names with digits")
        << "&frac12;&sup2;&frac34;&frac14;&sup1;&sup3;" << u"½²¾¼¹³"_qs;
    QTest::newRow("names with digits, without ;") << "1&frac12 m&sup2 &frac34x" << u"1½ m² ¾x"_qs;
    // The longest known name wins and the rest is text: frac34 is taken and the 5 stays, giving
    // ¾5.
    QTest::newRow("digits after a legacy name") << "&frac345 &sup23" << u"¾5 ²3"_qs;
    QTest::newRow("legacy without ;") << "Pe&ntildea &amp &lt" << u"Peña & <"_qs;
    QTest::newRow("legacy longest prefix") << "&eacutex" << u"éx"_qs;
    QTest::newRow("uppercase legacy") << "&AMP;&COPY" << u"&©"_qs;
    // A reference outside the known names is left as it came, and so is the bare ampersand in R&D.
    QTest::newRow("unknown name copied") << "&euro; &bogus; R&D"
                                         << "&euro; &bogus; R&D";
    // Known when it ends in a semicolon, but not among the old names that may go without one.
    QTest::newRow("non-legacy needs ;") << "&apos"
                                        << "&apos";
    QTest::newRow("lone ampersand at end") << "A &"
                                           << "A &";
    // The result is not scanned again: &amp; gives an ampersand, and the aacute; after it stays
    // text.
    QTest::newRow("only one level") << "&amp;aacute;"
                                    << "&aacute;";
}

void TestTexto::unescape_decodesReferences() {
    QFETCH(QString, entrada);
    QFETCH(QString, salida);
    QCOMPARE(unescape(entrada), salida);
}

void TestTexto::fixName_cleansServiceNames_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("salida");
    // Names are decoded twice: &amp;iacute; becomes &iacute; and then í.
    QTest::newRow("escaped twice") << "Garc&amp;iacute;a" << u"García"_qs;
    QTest::newRow("escaped three times keeps one level") << "&amp;amp;aacute;"
                                                         << "&aacute;";
    QTest::newRow("abbreviation loses full stops") << "C.D. Robledo"
                                                   << "CD Robledo";
    QTest::newRow("only full stops") << "..."
                                     << "";
    QTest::newRow("two spaces") << "Juan  Pérez" << u"Juan Pérez"_qs;
    // Pairs of spaces become one in a single pass. Three are a pair and one left over, four are
    // two pairs, so both end as two.
    QTest::newRow("three spaces become two") << "a   b"
                                             << "a  b";
    QTest::newRow("four spaces become two") << "a    b"
                                            << "a  b";
    QTest::newRow("doubled quotes") << "Club \"\"Los Pinos\"\""
                                    << "Club \"Los Pinos\"";
    // The references are decoded first, so the quotes they give are halved like plain ones.
    QTest::newRow("quote reference doubled") << "&quot;&quot;X&quot;&quot;"
                                             << "\"X\"";
    // Full stops are removed after decoding; the other way round, the one written as &#46; would
    // remain.
    QTest::newRow("decoded stop removed") << "S&#46;D&period; Norte"
                                          << "SD Norte";
    QTest::newRow("untouched") << u"Peña Ávila"_qs << u"Peña Ávila"_qs;
    QTest::newRow("empty") << ""
                           << "";
}

void TestTexto::fixName_cleansServiceNames() {
    QFETCH(QString, entrada);
    QFETCH(QString, salida);
    QCOMPARE(fixName(entrada), salida);
}

void TestTexto::fixFecha_givesDisplayForm_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("salida");
    QTest::newRow("date and time") << "2023-10-15 17:30:00"
                                   << "15/10/2023 17:30";
    // An hour of 00 means that the time is not fixed yet. The minutes are not looked at, so the
    // next row, at 00:30, gives the same.
    QTest::newRow("time to be fixed") << "2023-10-15 00:00:00"
                                      << "15/10/2023 por determinar.";
    QTest::newRow("half past midnight") << "2023-10-15 00:30:00"
                                        << "15/10/2023 por determinar.";
    // The order of the pieces is taken from the input: a date with the year first is turned round,
    // this one keeps its order.
    QTest::newRow("day first") << "15-10-2023"
                               << "15/10/2023";
    QTest::newRow("day first with time") << "15-10-2023 18:05"
                                         << "15/10/2023 18:05";
    QTest::newRow("month 00") << "2023-00-00 00:00:00"
                              << "Fecha indeterminada";
    QTest::newRow("empty") << ""
                           << "Fecha indeterminada";
    // The second space leaves an empty piece where the time is expected, so the date is shown
    // alone.
    QTest::newRow("two spaces") << "2023-10-15  17:30:00"
                                << "15/10/2023";
    QTest::newRow("no padding") << "2023-10-5"
                                << "5/10/2023";
    // A date needs exactly three pieces; with two or four the whole text is given up, even if the
    // time is good.
    QTest::newRow("two pieces") << "2023-10 17:30:00"
                                << "Fecha indeterminada";
    QTest::newRow("four pieces") << "2023-10-15-1 17:30:00"
                                 << "Fecha indeterminada";
    // A time that cannot be read does not spoil the date, unlike the reverse.
    QTest::newRow("time without colon") << "2023-10-15 1730"
                                        << "15/10/2023";
    QTest::newRow("hour and minute only") << "2023-10-15 9:05"
                                          << "15/10/2023 9:05";
    QTest::newRow("extra pieces ignored") << "2023-10-15 17:30:00 UTC"
                                          << "15/10/2023 17:30";
    // The pieces are not checked to be numbers, so nonsense comes out with slashes and not as an
    // error.
    QTest::newRow("malformed passes rearranged") << "ab-cd-ef"
                                                 << "ab/cd/ef";
}

void TestTexto::fixFecha_givesDisplayForm() {
    QFETCH(QString, entrada);
    QFETCH(QString, salida);
    QCOMPARE(fixFecha(entrada), salida);
}

QTEST_GUILESS_MAIN(TestTexto)
#include "test_texto.moc"
