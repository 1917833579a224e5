// libFuzzer target over the workbook reader: any bytes, opened as a workbook
// held in memory, must end in a workbook or in ReadError, never in a crash, a
// hang, a leak or undefined behaviour. Every cell of every sheet is read back;
// then the bytes are read once more as the import's preview reads them, the
// first sheet's rows handed on one by one.

#include "exchange/ExcelReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto book = ExcelReader::Workbook::OpenData(bytes);
        if (!book)
            return 0;
        qint64 characters = 0;
        for (qint64 s = 0; s < book->WorksheetCount(); ++s) {
            const auto sheet = book->Worksheet(quint32(s));
            for (qint64 r = 0; r < sheet->RowElementCount(); ++r) {
                const auto row = sheet->PopulatedRow(quint32(r));
                for (qint64 c = 0; c < row->PopulatedCellCount(); ++c) {
                    const ExcelReader::Cell& cell = row->PopulatedCell(quint32(c));
                    characters += cell.Value.size();
                    if (cell.DateValue)
                        characters += cell.DateValue->date().day();
                    if (const auto* found = sheet->Cell(cell.ColumnNumber - 1, row->RowNumber()))
                        characters += found->Formula.size();
                }
            }
            for (qint64 m = 0; m < sheet->CellMergeInfoRecordCount(); ++m)
                characters += sheet->CellMergeInfoRecord(m).LastRow & 1;
        }
        (void)characters;
    } catch (const ExcelReader::ReadError&) {
    }
    try {
        qint64 characters = 0;
        ExcelReader::OpenOptions options;
        options.firstSheetRows = [&characters](const ExcelReader::Row& row) {
            for (qint64 c = 0; c < row.PopulatedCellCount(); ++c) {
                const ExcelReader::Cell& cell = row.PopulatedCell(quint32(c));
                characters += cell.Value.size() + cell.ColumnNumber;
                if (cell.DateValue)
                    characters += cell.DateValue->date().day();
            }
        };
        const auto book = ExcelReader::Workbook::OpenData(bytes, options);
        (void)characters;
    } catch (const ExcelReader::ReadError&) {
    }
    return 0;
}
