/*
 * Compares whole multipart/form-data bodies, byte for byte, with ones put together by hand.
 * lines() ends each text line with CRLF and the picture bytes are added outside it, so the
 * expectations show exactly where line ends belong. The boundary is fixed, which is what makes the
 * bodies comparable.
 */
#include "sharebase/MultipartBody.h"

#include <gtest/gtest.h>

namespace {

// 17 hyphens and 12 characters make the 29 checked below. A delimiter line puts two more hyphens
// in front.
const QByteArray B = "-----------------abcdef123456";
const QByteArray CRLF = "\r\n";

QByteArray lines(std::initializer_list<QByteArray> all)
{
    QByteArray joined;
    for (const QByteArray& line : all)
        joined += line + CRLF;
    return joined;
}

TEST(MultipartBody, TheWorkedExampleLayoutByteForByte)
{
    // The length is 8 signature bytes and 6 of text. The signature holds CR and LF itself, which
    // must come through unchanged.
    const QByteArray png("\x89PNG\r\n\x1a\n-fake-", 14);
    const MultipartBody form = MultipartBody::build(
        {{"title", "T"}, {"message", "Hi"}}, QStringLiteral("photo"), png, QStringLiteral("Quillpad.png"));

    EXPECT_EQ(B.size(), 29);
    EXPECT_EQ(form.contentType, "multipart/form-data; boundary=" + B);
    // The fields were given as title, message but come out as message, title, because QMap runs
    // through its keys in order. The picture follows the fields.
    const QByteArray expected
        = lines({
              "",
              "--" + B,
              "Content-Disposition: form-data; name=\"message\"",
              "",
              "Hi",
              "--" + B,
              "Content-Disposition: form-data; name=\"title\"",
              "",
              "T",
              "--" + B,
              "Content-Disposition: form-data; name=\"photo\"; filename=\"Quillpad.png\"",
              "Content-Type: image/png",
              "",
          })
        + png + CRLF + lines({"--" + B + "--"});
    EXPECT_EQ(form.body, expected);
}

TEST(MultipartBody, EdgeCasesOfTheFields)
{
    const struct {
        const char* what;
        QMap<QString, QString> params;
        QString imageField;
        QByteArray body;
    } table[] = {
        {"no fields", {}, "img",
            lines({"", "--" + B, "Content-Disposition: form-data; name=\"img\"; filename=\"f.png\"",
                "Content-Type: image/png", ""})
                + "PNG" + CRLF + lines({"--" + B + "--"})},
        {"an empty field is skipped, the later ones kept", {{"a", "1"}, {"b", ""}, {"c", "3"}}, "NO_IMAGE",
            lines({"", "--" + B, "Content-Disposition: form-data; name=\"a\"", "", "1", "--" + B,
                "Content-Disposition: form-data; name=\"c\"", "", "3", "--" + B})},
        {"without an image", {{"status", "x"}}, "NO_IMAGE",
            lines({"", "--" + B, "Content-Disposition: form-data; name=\"status\"", "", "x", "--" + B})},
        {"UTF-8 values", {{"t", "\u00e9"}}, "NO_IMAGE",
            lines({"", "--" + B, "Content-Disposition: form-data; name=\"t\"", "", "\xc3\xa9", "--" + B})},
    };
    for (const auto& row : table) {
        const MultipartBody form = MultipartBody::build(row.params, row.imageField, "PNG", "f.png");
        EXPECT_EQ(form.body, row.body) << row.what;
        // The parts are form data whether or not an image is among them.
        EXPECT_EQ(form.contentType, "multipart/form-data; boundary=" + B) << row.what;
    }
}

} // namespace
