#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Office files as readers other than the suite that wrote them see them:
// the tests judge the program's Word documents and workbooks with these.
namespace testsupport {

// The MIME type `file` gives the file ("application/msword", ...).
QString mimeTypeOf(const QString& path);

// The text of a Word 97 document, read by catdoc.
QString wordDocumentText(const QString& path);

// The non-empty rows of a workbook, each row's cells joined by `separator`:
// an Excel 97 one read by xls2csv, an Excel 2007 one by Python's openpyxl,
// an Excel 2003 XML one (Workbook > Worksheet > Table > Row > Cell > Data)
// by an XML reader. None when the file is not such a workbook.
QStringList xlsRows(const QString& path, QChar separator);
QStringList xlsxRows(const QString& path, QChar separator);
QStringList spreadsheetXmlRows(const QString& path, QChar separator);

} // namespace testsupport
