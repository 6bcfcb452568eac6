/*
 * Assembles the request that ExportReport writes: the report's own table and heading lines, the
 * grid as the row order, and a comment derived from the file name.
 */
#include "report.h"

#include "table.h"

TExportRequest TReport::ExportRequest(const TTable& grid, std::vector<TExportColumnGroup> groups,
                                      const QString& fileName, int fileType) {
    TExportRequest request;
    request.Table = &DataTable();
    request.Order = &grid;
    request.Groups = std::move(groups);
    request.Comment = ExportCommentFor(fileName);
    request.FileName = fileName;
    request.FileType = fileType;
    request.Heading = HeadingLines();
    return request;
}
