/*
 * Computes SHA-256 and HMAC-SHA-256 and uses them to build a signed delete request. The install
 * key itself stays out of the request: DeleteBody sends an identifier hashed from it, and signs
 * with a second key derived from it. The signature covers the text from DeleteMessage, so whoever
 * checks it must rebuild that text byte for byte. Changing a label, the field order or a separator
 * makes existing signatures or identifiers stop matching.
 */
#include "hop/platform/services/board_signature.h"

#include <array>
#include <nlohmann/json.hpp>

#include "hop/platform/data/json_text.h"

namespace hop::board {
namespace {

// SHA-256 (FIPS 180-4): small and only for the board's short texts, so the game needs no
// cryptography library.
class Sha256 {
  public:
    // Compresses whenever 64 bytes are gathered, so used_ is below 64 between calls and the digest
    // does not depend on how the data is split up.
    void Add(std::string_view data) {
        for (char c : data) {
            block_[used_++] = static_cast<uint8_t>(c);
            if (used_ == 64) Compress();
        }
        length_ += data.size();
    }
    // Call once, as the last step: the padding goes into the block and the state is not reset.
    std::array<uint8_t, 32> Finish() {
        const uint64_t bits = length_ * 8;
        block_[used_++] = 0x80;
        // The length takes the last 8 bytes of a block. A 55-byte text plus the 0x80 marker fills
        // 56, so it fits; a 56-byte text fills 57 and needs a further block.
        if (used_ > 56) {
            while (used_ < 64) block_[used_++] = 0;
            Compress();
        }
        while (used_ < 56) block_[used_++] = 0;
        // The length in bits is stored with its highest byte first.
        for (int i = 7; i >= 0; --i) block_[used_++] = static_cast<uint8_t>(bits >> (8 * i));
        Compress();
        std::array<uint8_t, 32> out{};
        // Words come out highest byte first: byte 5 is h_[1] shifted right by 16.
        for (std::size_t i = 0; i < 32; ++i)
            out[i] = static_cast<uint8_t>(h_[i / 4] >> (24 - 8 * (i % 4)));
        return out;
    }

  private:
    // `n` must be from 1 to 31, since a shift by 32 is undefined.
    static uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
    void Compress() {
        static constexpr uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
            0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
            0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
            0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
            0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
            0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
            0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
            0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
            0xc67178f2};
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<uint32_t>(block_[4 * i]) << 24 |
                   static_cast<uint32_t>(block_[4 * i + 1]) << 16 |
                   static_cast<uint32_t>(block_[4 * i + 2]) << 8 | block_[4 * i + 3];
        // Each further word mixes four earlier ones: w[16] comes from w[0], w[1], w[9] and w[14].
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6],
                 h = h_[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 =
                h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 =
                (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const uint32_t add[8] = {a, b, c, d, e, f, g, h};
        // Adding to the previous state, not replacing it, chains each block to those before it.
        for (int i = 0; i < 8; ++i) h_[i] += add[i];
        // Add and Finish rely on this to start filling the next block from its beginning.
        used_ = 0;
    }

    uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<uint8_t, 64> block_{};
    std::size_t used_ = 0;
    uint64_t length_ = 0;
};

std::string Hex(const std::array<uint8_t, 32>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // High half first, so 0xaf gives "af" and a digest gives 64 lower-case characters.
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::array<uint8_t, 32> Digest(std::string_view data) {
    Sha256 h;
    h.Add(data);
    return h.Finish();
}

}  // namespace

std::string Sha256Hex(std::string_view data) { return Hex(Digest(data)); }

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
    std::string k(key);
    // A key longer than one block is replaced by its 32-byte digest; a key of exactly 64 bytes is
    // used as it is. Shorter ones are then filled up with zero bytes.
    if (k.size() > 64) {
        const auto d = Digest(k);
        k.assign(d.begin(), d.end());
    }
    k.resize(64, '\0');
    std::string inner(64, '\0'), outer(64, '\0');
    for (std::size_t i = 0; i < 64; ++i) {
        inner[i] = static_cast<char>(k[i] ^ 0x36);
        outer[i] = static_cast<char>(k[i] ^ 0x5c);
    }
    Sha256 in;
    in.Add(inner);
    in.Add(message);
    const auto innerDigest = in.Finish();
    Sha256 out;
    out.Add(outer);
    // The raw 32 bytes go in here, not their hex text, as HMAC requires.
    out.Add(std::string_view(reinterpret_cast<const char*>(innerDigest.data()), 32));
    return Hex(out.Finish());
}

// Keeps 32 hex characters, which is 128 bits of the digest.
std::string InstallId(const std::string& installKey) {
    return Sha256Hex("hopball install " + installKey).substr(0, 32);
}

// The result is 64 characters of hex text, and HmacSha256Hex takes those characters as its key,
// not the bytes they stand for. They fill one block exactly, so they are not hashed again.
std::string DeleteKey(const std::string& installKey) {
    return HmacSha256Hex(installKey, "hopball delete key v1");
}

// Joins the fields with newlines and ends without one; `time` is written in decimal.
std::string DeleteMessage(const std::string& path, const std::string& board,
                          const std::string& installId, int64_t time, const std::string& nonce) {
    return "hopball delete v1\nPOST\n" + path + "\n" + board + "\n" + installId + "\n" +
           std::to_string(time) + "\n" + nonce;
}

std::string DeleteBody(const std::string& path, const std::string& board,
                       const std::string& installKey, int64_t time, const std::string& nonce) {
    // The same identifier goes into the body and the signed text. `path` and `board` are only
    // signed, not repeated in the body.
    const std::string id = InstallId(installKey);
    return DumpJson(nlohmann::json{
        {"install", id},
        {"time", time},
        {"nonce", nonce},
        {"signature",
         HmacSha256Hex(DeleteKey(installKey), DeleteMessage(path, board, id, time, nonce))}});
}

}  // namespace hop::board
