/*
 * The UTF-8 copy is made once in the constructor, so what() returns a pointer valid for the
 * object's life.
 */
#include "zentroperror.h"

EZentropError::EZentropError(QString message) : fMessage(std::move(message)), fUtf8(fMessage.toStdString()) {}

ERangeError ERangeError::InvalidIndex() {
    return ERangeError(QStringLiteral("Недопустимый индекс массива"));
}

ERangeError ERangeError::InvalidIndex(qsizetype index) {
    return ERangeError(QStringLiteral("Недопустимый индекс массива (%1)").arg(index));
}
