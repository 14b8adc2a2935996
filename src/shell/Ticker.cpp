/*
 * Supplies the ticker's texts: a fixed sentence behind leading blanks, shortened by one character
 * per tick and restarted with 118 blanks once four or fewer characters remain.
 */
#include "shell/Ticker.h"

QString Ticker::sentence()
{
    // Exactly 170 characters (checked by the tests).
    static const QString s = QStringLiteral(
        "Orlune 编程学习参考，Kodrith 系列出品：技术中心讲透 C++ 与 SQL 的每个概念，实例中心给出能运行的完整代码，"
        "项目中心与方案中心带你走完开发全过程；编程课堂循序渐进，实践训练即学即练，智能检索报告把所有相关讲解汇成一页，"
        "配合书签、收藏与心得，让每天的学习都有进步。欢迎向同学和同事推荐！现在就打开第一课，开始编程之旅吧！");
    return s;
}

QString Ticker::text()
{
    return QString(118, QLatin1Char(' ')) + sentence();
}

QString Ticker::firstText()
{
    // Three blanks more than text(), so the first pass lasts three ticks longer.
    return QString(121, QLatin1Char(' ')) + sentence();
}

QString Ticker::tick(const QString& current)
{
    if (current.size() >= 5)
        return current.mid(1);
    return text();
}
