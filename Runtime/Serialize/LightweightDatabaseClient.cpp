/*
 * Builds the query and update messages of the database protocol and parses the result table that
 * answers a query. The client only writes a message and hands it to the attached peer; replies are
 * parsed by ReadDatabaseTable, which whoever receives the packet has to call. Field order is the
 * whole format, so a change to a write or read here must match the remote side.
 */
#include "Runtime/Serialize/LightweightDatabaseClient.h"

#include "Runtime/Serialize/NetworkBitStream.h"

DatabaseCell DatabaseCell::Numeric(const char* column, double value)
{
    DatabaseCell cell;
    cell.columnName = column;
    cell.type = kDatabaseCellNumeric;
    cell.present = true;
    cell.numeric = value;
    return cell;
}

DatabaseCell DatabaseCell::Text(const char* column, const std::string& value)
{
    DatabaseCell cell;
    cell.columnName = column;
    cell.type = kDatabaseCellText;
    cell.present = true;
    // The bytes are copied by length, so zero bytes inside the text survive.
    cell.bytes.assign(value.begin(), value.end());
    return cell;
}

DatabaseCell DatabaseCell::Binary(const char* column, const std::vector<uint8_t>& value)
{
    DatabaseCell cell;
    cell.columnName = column;
    cell.type = kDatabaseCellBinary;
    cell.present = true;
    cell.bytes = value;
    return cell;
}

// Compares the value fields of both kinds whatever the type is. The factories leave the unused one
// at its default, so cells made from equal arguments compare equal.
bool DatabaseCell::operator==(const DatabaseCell& other) const
{
    return columnName == other.columnName && type == other.type && present == other.present &&
           numeric == other.numeric && bytes == other.bytes;
}

// The type is not written here: UpdateRow sends it just before the value, as the receiver needs it
// to choose the decoding. Any type but numeric goes out as a byte string.
void WriteDatabaseCellValue(NetworkBitWriter& writer, const DatabaseCell& cell)
{
    if (cell.type == kDatabaseCellNumeric)
        writer.WriteDouble(cell.numeric);
    else
        writer.WriteByteString(cell.bytes);
}

namespace
{
bool ReadCellValue(NetworkBitReader& reader, DatabaseCell& cell)
{
    if (cell.type == kDatabaseCellNumeric)
        return reader.ReadDouble(cell.numeric);
    return reader.ReadByteString(cell.bytes);
}
} // namespace

// Appends to the table without clearing it, so pass an empty one: leftover columns would be
// expected in every row and shift the reading.
bool ReadDatabaseTable(NetworkBitReader& reader, DatabaseTable& table)
{
    uint16_t columnCount;
    if (!reader.ReadText(table.name) || !reader.ReadU16(columnCount))
        return false;
    for (uint16_t i = 0; i < columnCount; ++i)
    {
        DatabaseCell column;
        if (!reader.ReadText(column.columnName) || !reader.ReadU8(column.type))
            return false;
        table.columns.push_back(column);
    }
    uint32_t rowCount;
    if (!reader.ReadU32(rowCount))
        return false;
    // The count is the sender's claim: rows are read while the packet lasts.
    for (uint32_t r = 0; r < rowCount; ++r)
    {
        DatabaseRow row;
        if (!reader.ReadU32(row.rowID))
            return false;
        for (const DatabaseCell& column : table.columns)
        {
            // The packet gives names and types once, in the column list, so each cell takes them
            // from its column. An absent cell has no value bytes but is still stored, which keeps
            // cell positions equal to column positions.
            DatabaseCell cell;
            cell.columnName = column.columnName;
            cell.type = column.type;
            uint8_t present;
            if (!reader.ReadU8(present))
                return false;
            cell.present = present != 0;
            if (cell.present && !ReadCellValue(reader, cell))
                return false;
            row.cells.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(row));
    }
    return true;
}

bool LightweightDatabaseClient::QueryTable(const std::string& table, const std::string& password,
                                           const NetworkAddress& address)
{
    if (m_Peer == nullptr)
        return false;
    NetworkBitWriter writer;
    writer.WriteU8(kDatabaseQueryTable);
    writer.WriteText(table);
    writer.WriteText(password);
    writer.WriteU16(0);
    writer.WriteU16(0);
    writer.WriteU16(0);
    return m_Peer->Send(writer.GetBytes(), address);
}

bool LightweightDatabaseClient::UpdateRow(const std::string& table, const std::string& password, uint8_t updateMode,
                                          bool hasRowID, uint32_t rowID, const std::vector<DatabaseCell>& cells,
                                          const NetworkAddress& address)
{
    if (m_Peer == nullptr)
        return false;
    NetworkBitWriter writer;
    writer.WriteU8(kDatabaseUpdateRow);
    writer.WriteText(table);
    writer.WriteText(password);
    writer.WriteU8(updateMode);
    writer.WriteU8(hasRowID ? 1 : 0);
    // The field is written even without a row identifier, as 0, so the cell count stays at the
    // same place in the message.
    writer.WriteU32(hasRowID ? rowID : 0);
    writer.WriteU16(uint16_t(cells.size()));
    for (const DatabaseCell& cell : cells)
    {
        writer.WriteText(cell.columnName);
        writer.WriteU8(cell.type);
        WriteDatabaseCellValue(writer, cell);
    }
    return m_Peer->Send(writer.GetBytes(), address);
}
