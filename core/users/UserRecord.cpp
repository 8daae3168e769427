/*
 * Turns a typed password into the stored text "pbkdf2:<iterations>:<salt>:<hash>" and checks a
 * typed text against such a text. Hashing draws a fresh random salt and derives PBKDF2-HMAC-SHA256
 * with fixed parameters. Checking takes the stored text apart and refuses anything whose scheme,
 * iteration count or field sizes differ from those parameters. It then derives again with the
 * stored salt and compares in constant time. CUserRecord keeps only this stored form, and an empty
 * one means no password.
 */
#include "core/users/UserRecord.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace qel {

namespace {

// The fixed parameters; a stored text with any other count or size fails verification. With 12
// salt bytes and 24 hash bytes the stored text has 7 + 6 + 1 + 16 + 1 + 32 = 63 characters.
constexpr char kScheme[] = "pbkdf2";
constexpr int kIterations = 100000;
constexpr size_t kSaltBytes = 12;  // 16 base64 characters
constexpr size_t kHashBytes = 24;  // 32 base64 characters

std::string Base64(const unsigned char* data, size_t n) {
  // Four characters per started 3-byte group, plus one byte for the terminating NUL that
  // EVP_EncodeBlock writes; the returned count leaves that NUL out.
  std::vector<unsigned char> out(4 * ((n + 2) / 3) + 1);
  const int written = EVP_EncodeBlock(out.data(), data, static_cast<int>(n));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written));
}

// Decodes a base64 text of a whole number of 3-byte groups; false otherwise.
bool FromBase64(const std::string& text, size_t expected, std::vector<unsigned char>* out) {
  // EVP_DecodeBlock counts padding bytes as decoded bytes, so only sizes divisible by 3 (no
  // padding) give an exact length to compare: 12 bytes need 16 characters and decode to 12.
  if (text.size() != 4 * ((expected + 2) / 3) || expected % 3 != 0) return false;
  out->assign(expected, 0);
  return EVP_DecodeBlock(out->data(), reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) == static_cast<int>(expected);
}

bool Derive(const std::string& typed, const unsigned char* salt, size_t saltBytes, int iterations, unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(typed.data(), static_cast<int>(typed.size()), salt, static_cast<int>(saltBytes), iterations,
                           EVP_sha256(), static_cast<int>(kHashBytes), out) == 1;
}

}  // namespace

std::string HashUserPassword(const std::string& typed) {
  unsigned char salt[kSaltBytes];
  unsigned char hash[kHashBytes];
  // A failed random source or derivation throws, so no hash is ever made with an unfilled salt.
  if (RAND_bytes(salt, sizeof salt) != 1 || !Derive(typed, salt, sizeof salt, kIterations, hash)) {
    throw std::runtime_error("The password could not be protected.");
  }
  return std::string(kScheme) + ":" + std::to_string(kIterations) + ":" + Base64(salt, sizeof salt) + ":" +
         Base64(hash, sizeof hash);
}

bool VerifyUserPassword(const std::string& stored, const std::string& typed) {
  const std::string prefix = std::string(kScheme) + ":";
  // This is a starts-with test: rfind from position 0 can match only at the very start.
  if (stored.rfind(prefix, 0) != 0) return false;
  const size_t second = stored.find(':', prefix.size());
  if (second == std::string::npos) return false;
  const size_t third = stored.find(':', second + 1);
  if (third == std::string::npos) return false;
  // Only a hash of the program's own making is taken: a smaller count would
  // make a stored hash cheap to guess, a larger one each login slow.
  if (stored.substr(prefix.size(), second - prefix.size()) != std::to_string(kIterations)) return false;
  std::vector<unsigned char> salt, hash;
  if (!FromBase64(stored.substr(second + 1, third - second - 1), kSaltBytes, &salt) ||
      !FromBase64(stored.substr(third + 1), kHashBytes, &hash)) {
    return false;
  }
  unsigned char derived[kHashBytes];
  if (!Derive(typed, salt.data(), salt.size(), kIterations, derived)) return false;
  // CRYPTO_memcmp takes the same time wherever the bytes differ.
  return CRYPTO_memcmp(derived, hash.data(), kHashBytes) == 0;
}

void CUserRecord::SetPassword(const std::string& typed) {
  // An empty typed text clears the password instead of hashing "", so HasPassword is then false.
  m_password = typed.empty() ? std::string() : HashUserPassword(typed);
}

bool CUserRecord::CheckPassword(const std::string& typed) const {
  // With no stored password every typed text fails, the empty one included.
  return !m_password.empty() && VerifyUserPassword(m_password, typed);
}

}  // namespace qel
