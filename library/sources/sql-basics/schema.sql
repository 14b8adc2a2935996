-- The example schema used by the SQL pages.
create table classes (
    id    integer primary key,
    title text not null
);

create table students (
    id       integer primary key,
    name     text not null,
    class_id integer references classes(id),
    score    integer
);

insert into classes (id, title) values (1, '一班'), (2, '二班');
insert into students (id, name, class_id, score) values
    (1, '张伟', 1, 88), (2, '李娜', 1, 95), (3, '王强', 2, 72), (4, '赵敏', 2, 60);
