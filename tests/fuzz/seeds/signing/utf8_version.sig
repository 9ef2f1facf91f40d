file InstPLXRIcon.exe
version 2.0  Bêta – 🚀
issued 2028-02-29T23:59:59Z
sha256 9060e4b5ebd3420d9caa425670cb1feebd60390dc24717fa2718d8f6684a5d3c
signature mscNmDHwXwkpasXYYtGbBl93ziJbXt2Jx0OE+WHv14rqqcOFdWrQm5ncuodBZWobmEnFuA/1uVBhBcN8+AXPVA==
