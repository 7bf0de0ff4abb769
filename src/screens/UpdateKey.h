#pragma once
// The public half of the key that signs update packages (Ed25519, 32 bytes), compiled in from the build
// setting SABLIX_UPDATE_PUBLIC_KEY (64 hex digits). Null when the build has none: such a build refuses
// every update. The key is never taken from a file, a preference, the environment or the command line.
//
// Its definition (src/updatekey) is a library of its own: the program links the one built with the setting, the tests one
// built with the key they sign with. Whatever links sablix_screens links exactly one of them.
const unsigned char *UpdatePublicKey();
