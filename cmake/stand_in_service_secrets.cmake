# The stand-in backend's key and Sign constants (tools/devserver answers with the same values).
# For tests and the demo only: a build for real services names a file of its own, outside the
# repository, through CORVANTA_SERVICE_SECRETS. The values are obfuscation shared by every
# client, not secrets: nothing may trust a request or a file because of them.
set(CORVANTA_BACKEND_KEY "CorvantaDevServerKey2026")
set(CORVANTA_SIGN_SEED 406755)
set(CORVANTA_SIGN_PATTERN1 "+-a^+6")
set(CORVANTA_SIGN_PATTERN2 "+-3^+b+-f")
set(CORVANTA_SIGN_MASK 4294967295)
set(CORVANTA_SIGN_XOR1 1741245923)
set(CORVANTA_SIGN_XOR2 2913746127)
set(CORVANTA_SIGN_MODULUS 1000000)
