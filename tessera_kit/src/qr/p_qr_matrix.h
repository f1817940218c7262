#pragma once

#include <QString>

#include <vector>

namespace tessera {

// The module matrix of a QR code (libqrencode, error correction L, version chosen by the
// length), and which modules belong to the three square finder patterns.
class PQrMatrix {
public:
    PQrMatrix() = default;

    // An empty matrix when the text cannot be encoded.
    static PQrMatrix encode(const QString& text);
    // Whether (row, column) lies in one of the three 7 x 7 finder patterns of a code of size n.
    static bool isFinderModule(int size, int row, int column);

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool isDark(int row, int column) const;

private:
    int m_size = 0;
    std::vector<bool> m_dark;
};

}  // namespace tessera
