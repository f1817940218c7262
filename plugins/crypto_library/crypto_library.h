#pragma once

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace corvanta {

// The libcrypto functions this program calls. The declarations of OpenSSL's headers give each
// pointer its type; the stack macros (sk_X509_*) stand for the OPENSSL_sk_* functions.
#define CORVANTA_CRYPTO_FUNCTIONS(F)     \
    F(EVP_CIPHER_CTX_new)                \
    F(EVP_CIPHER_CTX_free)               \
    F(EVP_CIPHER_CTX_ctrl)               \
    F(EVP_CipherInit_ex)                 \
    F(EVP_CipherUpdate)                  \
    F(EVP_CipherFinal_ex)                \
    F(EVP_EncryptInit_ex)                \
    F(EVP_EncryptUpdate)                 \
    F(EVP_EncryptFinal_ex)               \
    F(EVP_DecryptInit_ex)                \
    F(EVP_DecryptUpdate)                 \
    F(EVP_DecryptFinal_ex)               \
    F(EVP_aes_192_ecb)                   \
    F(EVP_aes_256_gcm)                   \
    F(EVP_PKEY_new_raw_private_key)      \
    F(EVP_PKEY_new_raw_public_key)       \
    F(EVP_PKEY_get_raw_public_key)       \
    F(EVP_PKEY_free)                     \
    F(EVP_PKEY_CTX_new)                  \
    F(EVP_PKEY_CTX_free)                 \
    F(EVP_PKEY_derive_init)              \
    F(EVP_PKEY_derive_set_peer)          \
    F(EVP_PKEY_derive)                   \
    F(EVP_KDF_fetch)                     \
    F(EVP_KDF_free)                      \
    F(EVP_KDF_CTX_new)                   \
    F(EVP_KDF_CTX_free)                  \
    F(EVP_KDF_derive)                    \
    F(OSSL_PARAM_construct_utf8_string)  \
    F(OSSL_PARAM_construct_octet_string) \
    F(OSSL_PARAM_construct_end)          \
    F(RAND_bytes)                        \
    F(d2i_X509)                          \
    F(X509_free)                         \
    F(X509_STORE_new)                    \
    F(X509_STORE_free)                   \
    F(X509_STORE_add_cert)               \
    F(X509_STORE_CTX_new)                \
    F(X509_STORE_CTX_free)               \
    F(X509_STORE_CTX_init)               \
    F(X509_STORE_CTX_get0_param)         \
    F(X509_VERIFY_PARAM_set_purpose)     \
    F(X509_VERIFY_PARAM_set1_host)       \
    F(X509_VERIFY_PARAM_set1_ip_asc)     \
    F(X509_verify_cert)                  \
    F(OPENSSL_sk_new_null)               \
    F(OPENSSL_sk_push)                   \
    F(OPENSSL_sk_pop_free)

struct CryptoLibrary {
#define CORVANTA_CRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    CORVANTA_CRYPTO_FUNCTIONS(CORVANTA_CRYPTO_MEMBER)
#undef CORVANTA_CRYPTO_MEMBER
};

// Thrown when libcrypto or one of its functions cannot be found.
class CryptoLibraryMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// libcrypto, opened and resolved on the first call (never closed). Throws CryptoLibraryMissing.
const CryptoLibrary& cryptoLibrary();

// Frees a libcrypto object with the library's own function, as a std::unique_ptr deleter:
// std::unique_ptr<EVP_PKEY, CryptoFree<&CryptoLibrary::EVP_PKEY_free>>.
template <auto Free>
struct CryptoFree {
    template <typename T>
    void operator()(T* object) const {
        (cryptoLibrary().*Free)(object);
    }
};

// The cipher context every cipher here runs in.
using CipherContext =
    std::unique_ptr<EVP_CIPHER_CTX, CryptoFree<&CryptoLibrary::EVP_CIPHER_CTX_free>>;

}  // namespace corvanta
