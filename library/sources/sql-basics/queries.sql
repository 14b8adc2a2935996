-- Average score per class, best class first.
select c.title, avg(s.score) as average
from students s
join classes c on c.id = s.class_id
group by c.title
order by average desc;
