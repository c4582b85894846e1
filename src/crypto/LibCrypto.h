#pragma once
// libcrypto, opened on the first cipher call rather than linked: the start
// of the application neither loads nor relocates it (4.7 MB and some 21,000
// relocations), and only a trading session enciphers. Internal to the
// crypto library.
//
// Thread-safe: the first caller opens it, later callers wait for that.

#include <openssl/evp.h>

struct LibCrypto {
    decltype(&EVP_CIPHER_fetch) cipherFetch;
    decltype(&EVP_aes_128_ecb) aes128Ecb;
    decltype(&EVP_aes_192_ecb) aes192Ecb;
    decltype(&EVP_aes_256_ecb) aes256Ecb;
    decltype(&EVP_CIPHER_CTX_new) contextNew;
    decltype(&EVP_CIPHER_CTX_free) contextFree;
    decltype(&EVP_CipherInit_ex) cipherInit;
    decltype(&EVP_CIPHER_CTX_set_padding) setPadding;
    decltype(&EVP_CipherUpdate) cipherUpdate;
    decltype(&EVP_CipherFinal_ex) cipherFinal;
};

// The functions, or null when the library or one of them is missing (logged
// once). Opened once; it stays open for the life of the process.
[[nodiscard]] const LibCrypto* libCrypto();
